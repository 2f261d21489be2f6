// menus.h - what a menu handle stands for, and the popup menu being tracked.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "brimlo/win_user.h"

namespace brimlo::win {

struct MenuEntry {
  UINT flags = 0;  ///< MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
  UINT command = 0;
  std::wstring text;
  HMENU popup = nullptr;  ///< owned by the menu
};

struct MenuData {
  std::vector<MenuEntry> entries;
};

MenuData* menu_of(HMENU menu);

/// The popup menu shown by TrackPopupMenu, until the user chooses or dismisses it.
struct OpenMenu {
  HMENU menu = nullptr;
  HWND owner = nullptr;
  POINT position;
  bool closed = false;
  UINT chosen = 0;
};
/// Null when no menu is open.
OpenMenu* open_menu();
/// Finds a command in a menu and its sub-menus; null when absent.
MenuEntry* find_command(HMENU menu, UINT command);
/// Chooses a command of the open menu: false when it is absent, greyed or disabled.
bool choose_menu_command(UINT command);
void dismiss_menu();

}  // namespace brimlo::win
