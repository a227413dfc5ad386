// The word the tray icon says on the program's first start for a user: which keys bring the
// bar up, and where the settings are. Said once; a hotkey that could not be had is said instead.
#pragma once

#include <optional>
#include <string>

#include "platform/window_system.h"
#include "tray/hotkey.h"

namespace querlo {

// Whether the program has started for this user before. On Windows it is the program's own
// registry key, HKCU\Software\Querlo: whatever the program writes first makes it, and so does
// the first-run word. So it is read before anything is written at start-up.
class FirstRunMark {
 public:
  virtual ~FirstRunMark() = default;
  virtual bool Present() = 0;
  // A mark that cannot be made is lost without a word: the word comes again at the next start.
  virtual void Set() = 0;
};

constexpr const char* kFirstRunTitle = "Welcome to Querlo";

// The first run's text, naming the hotkeys as they were registered; one that is not (none
// wanted) is left out, and with neither the icon's click is named instead.
std::string FirstRunText(const std::optional<Hotkey>& main, const std::optional<Hotkey>& selection);

struct StartBalloon {
  std::string title;
  std::string text;
  BalloonIcon icon = BalloonIcon::Warning;
  bool first_run_word = false;  // the mark is to be set once it is shown
};

// The one balloon of a start, if any. A hotkey that cannot be had comes first, even on a first
// run: a second balloon would push it away unread, and the word would name a key that does
// nothing. The word is then still owed, and comes at a later start.
std::optional<StartBalloon> ChooseStartBalloon(bool first_run,
                                               const std::optional<HotkeyNotice>& failure,
                                               const std::optional<Hotkey>& main,
                                               const std::optional<Hotkey>& selection);

}  // namespace querlo
