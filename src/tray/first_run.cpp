#include "tray/first_run.h"

#include "settings/setting_values.h"

namespace querlo {

bool FirstRunOwed(SettingsStore& settings, FirstRunMark& older_mark) {
  const std::string mark = settings.Read(kAppName, "System", kFirstRunDoneKey, "");
  if (!mark.empty()) return ParseBoolean(mark) == false;
  if (older_mark.Present()) return false;
  settings.Write(kAppName, "System", kFirstRunDoneKey, BooleanText(false));
  return true;
}

void MarkFirstRunDone(SettingsStore& settings) {
  settings.Write(kAppName, "System", kFirstRunDoneKey, BooleanText(true));
}

std::string FirstRunText(const std::optional<Hotkey>& main,
                         const std::optional<Hotkey>& selection) {
  std::string text = "Querlo is ready. ";
  text += main ? HotkeyText(*main) + " opens the search bar"
               : std::string("Click this icon to open the search bar");
  if (selection) text += "; " + HotkeyText(*selection) + " searches the selected text";
  return text + ". Right-click this icon for Settings.";
}

std::optional<StartBalloon> ChooseStartBalloon(bool first_run,
                                               const std::optional<HotkeyNotice>& failure,
                                               const std::optional<Hotkey>& main,
                                               const std::optional<Hotkey>& selection) {
  if (failure) return StartBalloon{failure->title, failure->text, BalloonIcon::Warning, false};
  if (!first_run) return std::nullopt;
  return StartBalloon{kFirstRunTitle, FirstRunText(main, selection), BalloonIcon::Information,
                      true};
}

}  // namespace querlo
