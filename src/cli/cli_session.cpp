/*
 * Picks items in the session's list by text or index, and says on the error stream why a pick
 * failed. PickCategory chains the steps: list the categories, look the item up, then select it.
 */
#include "cli/cli_session.h"

#include "cli/cli_output.h"

namespace querlo::cli {

std::string Join(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) joined += (joined.empty() ? "" : " ") + word;
  return joined;
}

bool Listed(Session& s, bool read) {
  if (!read) s.err << "querlo-links: cannot read " << s.globals.link_file << '\n';
  return read && !s.ui.ShowedFailure();
}

int FindItem(const Session& s, const Pick& pick, int first) {
  // An index wins over a text and ignores `first`. With 5 items, index 5 gives -1; a negative
  // index comes back as it is, and PickItem refuses both. Without an index, the text must be set.
  if (pick.index) return *pick.index < s.list.Count() ? *pick.index : -1;
  for (int i = first; i < s.list.Count(); ++i)
    if (Escape(s.list.Item(i)) == *pick.text) return i;
  return -1;
}

bool PickItem(Session& s, const Pick& pick, int first, const char* what) {
  const int found = FindItem(s, pick, first);
  if (found < 0) {
    s.err << "querlo-links: no " << what
          << (pick.index ? " at index " + std::to_string(*pick.index)
                         : " named '" + *pick.text + "'")
          << '\n';
    return false;
  }
  s.list.SetSelectedIndex(found);
  return true;
}

bool PickCategory(Session& s, const Options& options) {
  return Listed(s, LoadCategories(s.host)) && PickItem(s, options.category, 0, "category");
}

}  // namespace querlo::cli
