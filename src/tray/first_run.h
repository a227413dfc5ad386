// The word the tray icon says on the program's first start for a user: which keys bring the
// bar up, and where the settings are. Said once; a hotkey that could not be had is said instead.
#pragma once

#include <optional>
#include <string>

#include "platform/window_system.h"
#include "settings/settings_store.h"
#include "tray/hotkey.h"

namespace querlo {

// The mark of the versions before System/first-run-done: the program's own registry key on
// Windows, HKCU\Software\Querlo, which whatever the program wrote first made. Such a version's
// user has had the word; only a start without the new mark asks.
class FirstRunMark {
 public:
  virtual ~FirstRunMark() = default;
  virtual bool Present() = 0;
};

// System/first-run-done: "False" from a user's first start until the word has been said, then
// "True". The word is owed for as long as it reads false, whatever else the settings hold.
constexpr const char* kFirstRunDoneKey = "first-run-done";

// Whether this start owes the word. A start without the mark is a first start unless the
// older mark is there; it marks the word owed at once, before the start writes anything else.
// A mark that is no Boolean counts as said: the word is never said twice for a typing slip.
bool FirstRunOwed(SettingsStore& settings, FirstRunMark& older_mark);
// Once the word is shown. A mark that cannot be written is lost without a word: the word comes
// again at the next start.
void MarkFirstRunDone(SettingsStore& settings);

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
