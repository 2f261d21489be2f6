// context_menus.cpp - the context menus of the From, To and Mappings lists,
// with the commands that cannot apply greyed.
#include "brimlo/afx_win.h"
#include "dialogs/control_ids.h"
#include "dialogs/stratmap.h"

namespace {

constexpr UINT kMappingsMenu = 104;
constexpr UINT kToMenu = 105;
constexpr UINT kFromMenu = 109;

bool Contains(const CListCtrl& list, CPoint point) {
  CRect rect;
  list.GetWindowRect(&rect);
  return rect.PtInRect(point) != FALSE;
}

void Grey(CMenu* menu, UINT command) { menu->EnableMenuItem(command, MF_BYCOMMAND | MF_GRAYED | MF_DISABLED); }

}  // namespace

// A position outside the three lists, also the one the menu key gives,
// shows no menu.
void CStratmap::OnContextMenu(CWnd*, CPoint pos) {
  UINT menuId = 0;
  if (Contains(m_listFrom, pos))
    menuId = kFromMenu;
  else if (Contains(m_listTo, pos))
    menuId = kToMenu;
  else if (Contains(m_listMap, pos))
    menuId = kMappingsMenu;
  else
    return;
  CMenu menu;
  if (!menu.LoadMenu(menuId)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  if (menuId == kFromMenu) {
    if (m_purgeableAtStart.isEmpty() || m_partiallyOpened) Grey(popup, ID_FROM_PURGE);
    CString pattern;
    GetDlgItemText(IDC_FILTER, pattern);
    if (!IsLayerNamePattern(pattern) || m_listTo.GetSelectedCount() == 0) Grey(popup, ID_FROM_MAP_PATTERN);
  }
  if (menuId == kMappingsMenu) {
    const bool rows = m_listMap.GetItemCount() > 0;
    const bool selected = m_listMap.GetSelectedCount() > 0;
    if (!selected) Grey(popup, ID_MAP_EDIT);
    if (!rows || !selected) Grey(popup, ID_MAP_REMOVE);
    if (!rows) Grey(popup, ID_MAP_REMOVE_ALL);
  }
  popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, pos.x, pos.y, this);
  menu.DestroyMenu();
}
