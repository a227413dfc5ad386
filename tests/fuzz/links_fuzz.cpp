// Feeds arbitrary link files, category texts, terms and picks through the reader and the
// builder, and checks the fast reading rules against plain line-by-line versions of them.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fakes.h"
#include "link_bar.h"
#include "links/link_check.h"
#include "links/link_lines.h"
#include "links/link_reader.h"
#include "links/url_builder.h"

namespace {

using namespace querlo;

void Check(bool condition) {
  if (!condition) std::abort();
}

// A category's line as the rule reads: the first line, counting from 1, that is a category
// line (neither an engine line nor blank) whose text, trimmed, is the category's.
std::optional<std::size_t> PlainHeaderLine(std::string_view bytes, std::string_view category) {
  links::LineSplitter lines(bytes);
  std::string_view line;
  for (std::size_t number = 1; lines.Next(line); ++number)
    if (!links::IsEngineLine(line) && !links::IsBlank(line) && links::Trim(line) == category)
      return number;
  return std::nullopt;
}

void CheckHeaderLine(std::string_view bytes, std::string_view category) {
  const auto header = links::FindHeaderLine(bytes, category);
  const auto plain = PlainHeaderLine(bytes, category);
  Check(header.has_value() == plain.has_value());
  if (header) Check(header->number == *plain && header->next_line <= bytes.size());
}

void CheckLineRules(std::string_view bytes, std::string_view category) {
  links::LineSplitter lines(bytes);
  std::string_view line;
  std::size_t consumed = 0;
  while (lines.Next(line)) {
    Check(line.find('\r') == std::string_view::npos);
    Check(line.data() == bytes.data() + consumed);  // lines are consecutive views
    consumed += line.size();
    if (consumed == bytes.size()) continue;
    Check(bytes[consumed++] == '\r');
    if (consumed < bytes.size() && bytes[consumed] == '\n') ++consumed;
    Check(links::Find(line, category) == line.find(category));
    Check(links::FindMarker(line, '|') == line.find("|||"));
    Check(links::FindMarker(line, '-') == line.find("---"));
    const links::EngineFields fields = links::SplitEngineLine(line);
    if (links::IsEngineLine(line)) Check(fields.name.size() < line.size());
  }
  Check(consumed == bytes.size());
  CheckHeaderLine(bytes, category);
}

// The categories' lines of the file's first lines, trimmed: texts that stand in it, some of
// them again below or inside longer lines.
void CheckHeaderLines(std::string_view bytes) {
  links::LineSplitter lines(bytes);
  std::string_view line;
  for (int i = 0; i < 16 && lines.Next(line); ++i) CheckHeaderLine(bytes, links::Trim(line));
}

// The linter over any bytes: it hands on its findings in the order of the lines, which it
// keeps no list of.
void CheckLinter(std::string_view bytes) {
  std::size_t line = 0;
  links::CheckLinkText(bytes, [&line](const links::Finding& f) {
    Check(f.line >= line && !f.kind.empty() && !f.message.empty());
    line = f.line;
  });
}

void CheckEncoding(std::string text) {
  EncodeTerms(text);
  Check(text.find_first_of(", /") == std::string::npos);
}

// The bar's road through the reader and the builder, with every pick taken from the input.
void RunBar(FuzzedDataProvider& input, const std::string& file) {
  testing_bar::Bar bar(file);
  auto& ui = bar.ui;
  auto& files = bar.files;
  auto& list = bar.list;
  auto& terms = bar.terms;
  auto& globals = bar.globals;
  auto& members = bar.members;
  auto& host = bar.host;
  ui.answer = input.ConsumeBool() ? MsgAnswer::Yes : MsgAnswer::No;
  members.category_line = input.ConsumeIntegral<std::int16_t>();
  terms.text = input.ConsumeRandomLengthString(64);

  LoadCategories(host);
  Check(list.Count() >= 1 && !globals.suppress_click);
  list.selected = input.ConsumeIntegralInRange<int>(-1, list.Count() - 1);
  if (list.selected >= 1) {
    LoadEngines(host);
    Check(members.descriptions.size() == static_cast<std::size_t>(list.Count()) + 1);
  }
  list.selected = input.ConsumeIntegralInRange<int>(-1, list.Count() - 1);
  if (input.ConsumeBool()) files.files[testing_bar::kPath] = input.ConsumeRandomLengthString(256);
  BuildUrl(host, terms);
  Check(!globals.suppress_click);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string category = input.ConsumeRandomLengthString(16);
  std::string terms = input.ConsumeRandomLengthString(64);
  std::string url_template = input.ConsumeRandomLengthString(64);
  const std::string picks = input.ConsumeBytesAsString(16);
  const std::string file = input.ConsumeRemainingBytesAsString();

  CheckLineRules(file, category);
  CheckHeaderLines(file);
  CheckLinter(file);
  CheckEncoding(terms);
  FilterTerms(terms);
  FillTemplate(terms, url_template);
  FuzzedDataProvider pick_input(reinterpret_cast<const std::uint8_t*>(picks.data()), picks.size());
  RunBar(pick_input, file);
  return 0;
}
