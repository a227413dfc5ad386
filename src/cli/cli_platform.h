// What the command-line companion needs of its operating system, kept apart from the rest.
// Every text that crosses this line is UTF-8, whatever the system's own code pages are.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "import/browser_engines.h"
#include "links/link_text.h"
#include "platform/careful_save.h"
#include "platform/file_system.h"

namespace querlo::cli {

// The arguments after the program's name.
std::vector<std::string> Arguments(int argc, char** argv);

// Standard output and standard error. What is written to them must be flushed before the
// program ends.
std::ostream& StandardOutput();
std::ostream& StandardError();

// True when standard input is an interactive terminal, so a question can be asked there.
bool StdinIsTerminal();

// Files by their paths as given on the command line, read as the bar reads them.
const FileSystem& Files();

// The careful save, for the link file that add writes; paths as Files() takes them.
const FileSaver& Saver();

// The converter of legacy text in code page `number` (1252, 932, ...) to UTF-8; null when
// the system has none.
std::unique_ptr<LegacyCodePage> OpenLegacyCodePage(int number);

// SQLite, for a browser's engines: Debian's libsqlite3, or Windows' own winsqlite3.dll (not
// Available on a Windows without it).
std::unique_ptr<import::KeywordDatabase> OpenKeywordDatabase();

// The careful save of a user's file, for paths as given on the command line.
std::unique_ptr<FileSaver> OpenFileSaver();

// The folders of the engines' icons: the user's own, "icons" beside this program, and the
// cache (Linux: $XDG_CACHE_HOME/querlo/icons; Windows: %LOCALAPPDATA%\Querlo\icons). Empty
// when the system does not say.
std::string OwnIconFolder();
std::string IconCacheFolder();

// Opens the address with the desktop's opener, started directly with the address as its one
// argument (never through a shell, so no character of the address is interpreted). Returns
// an empty text on success, else why it failed.
std::string OpenWithDesktop(const std::string& address);

}  // namespace querlo::cli
