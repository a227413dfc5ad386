#include "tray/tray_menu.h"

namespace querlo {

const std::array<MenuItemSpec, kMenuItemCount> kMenuItems = {{
    {MenuItem::Open, "mnuOpen", "&Open Link File", false, 100},
    {MenuItem::Edit, "mnuEdit", "&Edit Link File", false, 101},
    {MenuItem::Separator2, "mnuspace2", "-", true, 0},
    {MenuItem::Boxed, "mnuVertical", "Display Boxed", false, 103},
    {MenuItem::Horizontal, "mnuHor", "Display Horizontal", false, 104},
    {MenuItem::OnTop, "mnuTop", "Keep On Top", false, 105},
    {MenuItem::Separator0, "mnuSpace0", "-", true, 0},
    {MenuItem::Show, "mnuMax", "&Show", false, 107},
    {MenuItem::Hide, "mnuHide", "&Hide", false, 108},
    {MenuItem::Separator1, "mnuSpace1", "-", true, 0},
    {MenuItem::Help, "mnuHelp", "Help", false, 110},
    {MenuItem::Separator3, "mnuSpace3", "-", true, 0},
    {MenuItem::ClearHistory, "mnuClearHistory", "&Clear Search History", false, 113},
    {MenuItem::Suggest, "mnuSuggest", "Suggest While &Typing", false, 114},
    {MenuItem::Icons, "mnuIcons", "Show Engine &Icons", false, 116},
    {MenuItem::Separator4, "mnuSpace4", "-", true, 0},
    {MenuItem::Settings, "mnuSettings", "Setti&ngs...", false, 115},
    {MenuItem::AddEngine, "mnuAddEngine", "&Add Engine...", false, 117},
    {MenuItem::ImportEngines, "mnuImportEngines", "I&mport Engines...", false, 118},
    {MenuItem::About, "mnuAbout", "About", false, 111},
    {MenuItem::Exit, "mnuExit", "Exit && Unload", false, 112},
}};

std::optional<MenuItem> MenuItemOfCommand(unsigned command) {
  // TrackPopupMenu returns 0 for a dismissed menu and separators hold 0 too, so without the
  // separator test a dismissal would name one.
  for (const MenuItemSpec& spec : kMenuItems)
    if (!spec.separator && spec.command == command) return spec.item;
  return std::nullopt;
}

MenuState::MenuState() {
  // Must precede disabling Hide, which it would otherwise undo.
  enabled_.fill(true);
  SetChecked(MenuItem::Horizontal, true);
  SetChecked(MenuItem::OnTop, true);
  SetEnabled(MenuItem::Hide, false);
}

}  // namespace querlo
