#include "tray/tray_menu.h"

namespace querlo {

const std::array<MenuItemSpec, kMenuItemCount> kMenuItems = {{
    {MenuItem::Open, "mnuOpen", "&Open Link File", false},
    {MenuItem::Edit, "mnuEdit", "&Edit Link File", false},
    {MenuItem::Separator2, "mnuspace2", "-", true},
    {MenuItem::Boxed, "mnuVertical", "Display Boxed", false},
    {MenuItem::Horizontal, "mnuHor", "Display Horizontal", false},
    {MenuItem::OnTop, "mnuTop", "Keep On Top", false},
    {MenuItem::Separator0, "mnuSpace0", "-", true},
    {MenuItem::Show, "mnuMax", "&Show", false},
    {MenuItem::Hide, "mnuHide", "&Hide", false},
    {MenuItem::Separator1, "mnuSpace1", "-", true},
    {MenuItem::Help, "mnuHelp", "Help", false},
    {MenuItem::About, "mnuAbout", "About", false},
    {MenuItem::Exit, "mnuExit", "Exit && Unload", false},
}};

MenuState::MenuState() {
  enabled_.fill(true);
  SetChecked(MenuItem::Horizontal, true);
  SetChecked(MenuItem::OnTop, true);
  SetEnabled(MenuItem::Hide, false);
}

}  // namespace querlo
