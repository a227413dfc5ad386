// The process-wide state of the program, in one place that a test can build fresh.
#pragma once

#include <string>

#include "links/encoding_memo.h"

namespace querlo {

struct Globals {
  std::string link_file;  // gLinkFile
  std::string help_file;  // gHelpFile
  // gSuppressClick: while true, the next Click of the bar's list is skipped. Every selection
  // made by code is bracketed by raising it before and lowering it after.
  bool suppress_click = false;
  bool query_loaded = false;  // gQueryLoaded
  bool horizontal = false;    // gHorizontal
  bool on_top = false;        // gOnTop
  bool suggest = false;       // System/suggest: suggestions from the engine while typing
  bool icons = true;          // System/icons: each engine's icon in the bar's list
  // How the link file was encoded when last read, kept with the file's stamp.
  links::EncodingMemo link_encoding;
};

}  // namespace querlo
