// The bar's reader with headless controls, for one run of a command, and the picks made on its
// list as the user makes them in the bar.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_host.h"
#include "cli/cli_options.h"
#include "globals.h"
#include "links/bar_members.h"
#include "links/link_reader.h"
#include "platform/file_system.h"

namespace querlo::cli {

std::string Join(const std::vector<std::string>& words);

// The bar's state and controls for one run.
struct Session {
  Session(const Options& options, std::ostream& error_stream, std::istream& in, bool interactive,
          const FileSystem& file_system, const LegacyCodePage& legacy_code_page)
      : err(error_stream),
        files(file_system),
        legacy(legacy_code_page),
        ui(error_stream, in, options.answer, interactive),
        terms(Join(options.terms)) {
    globals.link_file = options.link_file;
    // The bar's click handling does its work here; on the terminal there is none to do, but
    // the flag is honoured the same way: whatever the click, it is lowered.
    list.SetClickHandler([this] { globals.suppress_click = false; });
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  std::ostream& err;
  const FileSystem& files;
  const LegacyCodePage& legacy;
  TerminalUi ui;
  HeadlessList list;
  HeadlessLabel label;
  HeadlessText terms;
  Globals globals;
  BarMembers members;
  LinkHost host{ui, files, list, label, globals, members, legacy};
};

// The bar says nothing when a listing cannot read the file; a terminal user needs to know.
bool Listed(Session& s, bool read);
// The item a pick names, or -1. A text names the first item that prints as it does.
int FindItem(const Session& s, const Pick& pick, int first);
// Picks an item as the user would: the selection changes and the list's Click runs; false
// (and said why) when it is not there.
bool PickItem(Session& s, const Pick& pick, int first, const char* what);
// Lists the categories and picks one as the user would; false when there is none to pick.
bool PickCategory(Session& s, const Options& options);

}  // namespace querlo::cli
