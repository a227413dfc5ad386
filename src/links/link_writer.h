// Adding engines to the link file: the only place Querlo writes it, and only when the user adds
// an engine or imports many. The Add Engine dialog, the import and querlo-links all write
// through AddToLinkFile, so each keeps the same promises:
//   - a new engine goes directly below its category's line, first in its block, so the
//     descriptions of the engines below it are read as before; engines of a category the file
//     does not have go into a new category at the end of the file, after a blank line;
//   - every other byte stays as it was: the encoding (UTF-8 with or without a byte-order mark,
//     UTF-16 LE or BE, the legacy code page) and the file's own line ends (CR LF or a lone CR);
//     a text the legacy code page cannot hold is refused, naming the character;
//   - the file is read again just before it is written, and a version that changed since is
//     the one the engines go into: an edit made meanwhile in an editor is never overwritten;
//   - the new version replaces the file in one step, the old one kept as NAME.bak (FileSaver);
//     whatever fails, the file is as it was, and the message says which.
// Many engines and categories go in with one reading and one write.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "links/link_text.h"
#include "platform/careful_save.h"
#include "platform/file_system.h"

namespace querlo::links {

// One engine to add: its whole line, without a line end ("NAME|||TEMPLATE---DESCRIPTION"), and
// the category it goes under, as the list shows it (trimmed). UTF-8.
struct NewEngine {
  std::string category;
  std::string line;
};

enum class WriteOutcome {
  Written,
  Refused,     // the engines themselves: a line that is no engine line, a line break in a text
  Unreadable,  // the link file could not be read
  CodePage,    // the legacy code page lacks a character of the new lines
  Changing,    // the file changed again at every reading
  NotSaved,    // the save failed: `failure` says why
};

struct WriteResult {
  WriteOutcome outcome = WriteOutcome::Written;
  SaveFailure failure = SaveFailure::None;
  std::size_t categories_added = 0;  // new categories at the end of the file
  std::string message;               // for a person; empty when written

  bool Written() const { return outcome == WriteOutcome::Written; }
};

// What the writer needs of the system.
struct LinkWriterHost {
  const FileSystem& files;
  const FileSaver& saver;
  const LegacyCodePage& legacy;
};

// Adds `engines` to the link file at `path`, in their order: those of one category stay in the
// order given, first of them first. Nothing to add writes nothing.
WriteResult AddToLinkFile(const LinkWriterHost& host, const std::string& path,
                          const std::vector<NewEngine>& engines);

// The file's bytes with the engines added, or why not (`result`): the step above without the
// files, for a file already read.
bool AddToLinkBytes(std::string_view bytes, const LegacyCodePage& legacy,
                    const std::vector<NewEngine>& engines, std::string& written,
                    WriteResult& result);

// The message for a save of `file` ("link file") that failed, for a person.
std::string NotSavedText(SaveFailure failure, const std::string& detail, const std::string& path,
                         std::string_view file = "link file");

}  // namespace querlo::links
