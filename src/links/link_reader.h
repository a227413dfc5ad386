// Reading the link file into the bar's list: categories, engines, descriptions, and the
// engine-line lookup that GO uses. Every operation reads the file afresh.
#pragma once

#include <optional>
#include <string>

#include "globals.h"
#include "links/bar_members.h"
#include "links/link_text.h"
#include "platform/file_system.h"
#include "platform/toolkit.h"

namespace querlo {

// What the reader needs of the bar that hosts it.
struct LinkHost {
  Ui& ui;
  const FileSystem& files;
  ListControl& list;
  LabelControl& label;
  Globals& globals;
  BarMembers& members;
  const LegacyCodePage& legacy;  // for link files that are neither UTF-8 nor UTF-16
};

// True when the link file cannot be used; the user has been told why.
bool CheckLinkFile(LinkHost& host);

// Fill the list in category mode / in engine mode for the selected category. False when the
// file could not be read while listing: nothing is shown, and the caller goes on.
bool LoadCategories(LinkHost& host);
bool LoadEngines(LinkHost& host);

// The URL template of the engine at `selected_index` (not 0) of the category opened last, or
// nothing when there is none (the user has been told why).
std::optional<std::string> LookupTemplate(LinkHost& host, int selected_index);

}  // namespace querlo
