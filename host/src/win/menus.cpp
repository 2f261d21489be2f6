// menus.cpp - menus from resources, their items, and popup tracking with
// its own message loop.
#include "win/menus.h"

#include <algorithm>
#include <unordered_map>

#include "editor/host_services.h"
#include "editor/ui_driver.h"
#include "resources/resource_table.h"
#include "win/dialog_manager.h"
#include "win/messages.h"
#include "win/resource_lookup.h"

namespace brimlo::win {

namespace {

// Builds menus, edits their items and tracks popups. A menu handle is the address of its MenuData,
// and this map both owns the data and tells live handles from dead ones, so lookups start with
// menu_of. TrackPopupMenu puts a record on a stack of open menus and runs messages until that
// record is closed; choose_menu_command and dismiss_menu, called meanwhile, close the innermost
// one. The map and the stack are allocated once and not destroyed at exit.
std::unordered_map<MenuData*, std::unique_ptr<MenuData>>& menus() {
  static auto* all = new std::unordered_map<MenuData*, std::unique_ptr<MenuData>>();
  return *all;
}

// Holds pointers to locals of running TrackPopupMenu calls; a menu tracked from within another
// goes on top.
std::vector<OpenMenu*>& open_menus() {
  static auto* stack = new std::vector<OpenMenu*>();
  return *stack;
}

HMENU new_menu() {
  auto owned = std::make_unique<MenuData>();
  MenuData* m = owned.get();
  menus()[m] = std::move(owned);
  return reinterpret_cast<HMENU>(m);
}

HMENU build(const std::vector<res::MenuItem>& items) {
  HMENU menu = new_menu();
  // This pointer survives the recursive build calls: they add to the map, but each MenuData sits
  // in its own allocation and does not move.
  MenuData* data = menu_of(menu);
  for (const res::MenuItem& item : items) {
    MenuEntry e;
    e.text = item.text;
    switch (item.kind) {
      case res::MenuItemKind::command:
        e.command = item.command;
        break;
      case res::MenuItemKind::separator:
        e.flags = MF_SEPARATOR;
        break;
      case res::MenuItemKind::popup:
        e.flags = MF_POPUP;
        e.popup = build(item.children);
        break;
    }
    data->entries.push_back(e);
  }
  return menu;
}

// A position refers to this menu's own entries, whereas a command is also sought in sub-menus. The
// pointer returned is good only until the entries of the menu holding it change.
MenuEntry* entry(HMENU menu, UINT item, UINT flags) {
  MenuData* data = menu_of(menu);
  if (!data) return nullptr;
  if (flags & MF_BYPOSITION) return item < data->entries.size() ? &data->entries[item] : nullptr;
  return find_command(menu, item);
}

}  // namespace

// The handle serves as a key and is not dereferenced before it is found, so null or a destroyed
// menu gives null.
MenuData* menu_of(HMENU menu) {
  auto it = menus().find(reinterpret_cast<MenuData*>(menu));
  return it == menus().end() ? nullptr : it->second.get();
}

MenuEntry* find_command(HMENU menu, UINT command) {
  MenuData* data = menu_of(menu);
  if (!data) return nullptr;
  for (MenuEntry& e : data->entries) {
    // Separators and popups hold no command of their own; without this test a search for command 0
    // would stop at a separator. The search runs depth first in item order, and the first match
    // wins.
    if (!(e.flags & (MF_POPUP | MF_SEPARATOR)) && e.command == command) return &e;
    if (e.flags & MF_POPUP)
      if (MenuEntry* found = find_command(e.popup, command)) return found;
  }
  return nullptr;
}

OpenMenu* open_menu() { return open_menus().empty() ? nullptr : open_menus().back(); }

bool choose_menu_command(UINT command) {
  OpenMenu* open = open_menu();
  if (!open) return false;
  MenuEntry* e = find_command(open->menu, command);
  if (!e || (e->flags & (MF_GRAYED | MF_DISABLED))) return false;
  // Only the record is changed here. The loop in TrackPopupMenu sees closed, ends, and delivers
  // the command.
  open->chosen = command;
  open->closed = true;
  return true;
}

// Leaves chosen at 0, which TrackPopupMenu takes as no command.
void dismiss_menu() {
  if (OpenMenu* open = open_menu()) open->closed = true;
}

}  // namespace brimlo::win

using namespace brimlo::win;

HMENU CreatePopupMenu() { return new_menu(); }
HMENU CreateMenu() { return new_menu(); }

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
  // Menus are found by number; a name given as a string fails.
  if (!IS_INTRESOURCE(name)) return nullptr;
  const brimlo::res::Menu* menu = find_menu(static_cast<unsigned>(reinterpret_cast<UINT_PTR>(name)), instance);
  return menu ? build(menu->items) : nullptr;
}

// Sub-menus go first, because their handles are kept in the entries that the erase below frees.
// Erasing them from the map leaves data valid, since it belongs to another element.
BOOL DestroyMenu(HMENU menu) {
  MenuData* data = menu_of(menu);
  if (!data) return FALSE;
  for (MenuEntry& e : data->entries)
    if (e.popup) DestroyMenu(e.popup);
  menus().erase(data);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return menu_of(menu) != nullptr; }

HMENU GetSubMenu(HMENU menu, int position) {
  MenuData* data = menu_of(menu);
  if (!data || position < 0 || position >= static_cast<int>(data->entries.size())) return nullptr;
  return data->entries[static_cast<std::size_t>(position)].popup;
}

int GetMenuItemCount(HMENU menu) {
  MenuData* data = menu_of(menu);
  return data ? static_cast<int>(data->entries.size()) : -1;
}

// Gives -1 for a bad position and for a popup, which has no command, and 0 for a separator.
UINT GetMenuItemID(HMENU menu, int position) {
  MenuData* data = menu_of(menu);
  if (!data || position < 0 || position >= static_cast<int>(data->entries.size())) return static_cast<UINT>(-1);
  const MenuEntry& e = data->entries[static_cast<std::size_t>(position)];
  if (e.flags & MF_POPUP) return static_cast<UINT>(-1);
  return (e.flags & MF_SEPARATOR) ? 0 : e.command;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  MenuEntry* e = entry(menu, item, flags);
  // The value for a missing item has every bit set, so compare with it before testing single
  // flags.
  return e ? e->flags : static_cast<UINT>(-1);
}

int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int bufferMax, UINT flags) {
  MenuEntry* e = entry(menu, item, flags);
  if (!e) return 0;
  if (!buffer || bufferMax <= 0) return static_cast<int>(e->text.size());
  // bufferMax counts the terminator: a text of 5 characters in a buffer of 4 is cut to 3 and the
  // zero. Without a buffer the full length is returned instead.
  int count = std::min(static_cast<int>(e->text.size()), bufferMax - 1);
  std::copy_n(e->text.data(), count, buffer);
  buffer[count] = L'\0';
  return count;
}

// The enable argument does two jobs: its MF_BYPOSITION bit says how to read item, and its grey and
// disabled bits are the new state. Neither of them set means enabled.
UINT EnableMenuItem(HMENU menu, UINT item, UINT enable) {
  MenuEntry* e = entry(menu, item, enable);
  if (!e) return static_cast<UINT>(-1);
  UINT before = e->flags & (MF_GRAYED | MF_DISABLED);
  e->flags = (e->flags & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return before;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT check) {
  MenuEntry* e = entry(menu, item, check);
  if (!e) return static_cast<DWORD>(-1);
  DWORD before = e->flags & MF_CHECKED;
  e->flags = (e->flags & ~static_cast<UINT>(MF_CHECKED)) | (check & MF_CHECKED);
  return before;
}

BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCWSTR text) {
  MenuData* data = menu_of(menu);
  if (!data) return FALSE;
  MenuEntry e;
  // Keeps the flags that describe an entry and drops the rest.
  e.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR | MF_POPUP);
  if (flags & MF_POPUP) {
    // For a popup the id is really a menu handle. From here the entry owns that menu, and
    // DestroyMenu on the parent destroys it too.
    e.popup = reinterpret_cast<HMENU>(idNewItem);
  } else {
    e.command = static_cast<UINT>(idNewItem);
  }
  if (text && !(flags & MF_SEPARATOR)) e.text = text;
  data->entries.push_back(e);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
  MenuData* data = menu_of(menu);
  MenuEntry* e = entry(menu, item, flags);
  if (!data || !e) return FALSE;
  for (auto it = data->entries.begin(); it != data->entries.end(); ++it)
    if (&*it == e) {
      // The sub-menu must go before the entry, which holds its handle.
      if (it->popup) DestroyMenu(it->popup);
      data->entries.erase(it);
      return TRUE;
    }
  return FALSE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, LPCRECT) {
  Window* target = from_handle(owner);
  if (!menu_of(menu) || !target) return FALSE;
  // Sent before the menu opens so that the owner can bring its items up to date.
  send(target, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), 0);
  OpenMenu open;
  open.menu = menu;
  open.owner = owner;
  open.position = POINT{x, y};
  // The record lives in this stack frame, so it has to be popped before the function returns.
  open_menus().push_back(&open);
  while (!open.closed) {
    if (auto q = take_queued()) {
      process_queued(*q);
      continue;
    }
    brimlo::editor::UiDriver* ui = brimlo::editor::host_ui();
    // Reached with an empty queue. The driver gets a chance to supply more input; with no driver,
    // or when idle returns false, the menu closes, as the loop would otherwise spin forever.
    if (!ui || !ui->idle()) open.closed = true;
  }
  open_menus().pop_back();
  // The caller gets the command itself, or 0 when the menu was dismissed, and nothing is posted.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(open.chosen);
  // The owner is looked up again because messages run in the loop may have destroyed it. Posting
  // lets the tracking call return before the command is handled.
  if (open.chosen && from_handle(owner)) post(from_handle(owner), WM_COMMAND, MAKEWPARAM(open.chosen, 0), 0);
  return TRUE;
}
