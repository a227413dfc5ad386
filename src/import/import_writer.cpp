/*
 * Hands the lines of all categories to the link file writer in a single call, each paired with its
 * category, and turns the result into an empty text or its message.
 */
#include "import/import_writer.h"

namespace querlo::import {

AdditionsWriter LinkFileWriter(const links::LinkWriterHost& host) {
  return [&host](const std::string& link_file, const std::vector<CategoryAddition>& additions) {
    std::vector<links::NewEngine> engines;
    for (const CategoryAddition& addition : additions)
      for (const std::string& line : addition.lines) engines.push_back({addition.category, line});
    const links::WriteResult result = links::AddToLinkFile(host, link_file, engines);
    return result.Written() ? std::string() : result.message;
  };
}

}  // namespace querlo::import
