// cmenu.cpp - CMenu over menu handles.
#include <memory>
#include <unordered_map>

#include "brimlo/afx_menu.h"
#include "brimlo/afx_module.h"
#include "brimlo/afx_wnd.h"
#include "win/menus.h"

// Wraps menu handles in objects that destroy their menu when they die. The loading and creating
// methods go through Attach, so a failed call, which yields a null handle, ends as FALSE there.
// FromHandle instead keeps one lasting object per handle for callers that only need access to a
// menu, as GetSubMenu does.
CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandle(HMENU hMenu) {
  // The map is allocated and never freed, so the destructors of its objects, which would destroy
  // menus owned elsewhere, do not run at exit.
  static auto* temporaries = new std::unordered_map<HMENU, std::unique_ptr<CMenu>>();
  if (!hMenu) return nullptr;
  auto& slot = (*temporaries)[hMenu];
  if (!slot) slot = std::make_unique<CMenu>();
  // A temporary does not own its menu.
  slot->m_hMenu = hMenu;
  return slot.get();
}

BOOL CMenu::Attach(HMENU hMenu) {
  if (m_hMenu || !::IsMenu(hMenu)) return FALSE;
  m_hMenu = hMenu;
  return TRUE;
}

// After this the caller must see to the menu's destruction, as the destructor finds nothing to
// destroy.
HMENU CMenu::Detach() {
  HMENU menu = m_hMenu;
  m_hMenu = nullptr;
  return menu;
}

BOOL CMenu::LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCE(nIDResource)); }

BOOL CMenu::LoadMenu(LPCWSTR lpszResourceName) { return Attach(::LoadMenuW(nullptr, lpszResourceName)); }

BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  BOOL ok = ::DestroyMenu(m_hMenu);
  // Forgotten even when the call fails, so a second call, or the destructor, does nothing.
  m_hMenu = nullptr;
  return ok;
}

CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
UINT CMenu::GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  // The buffer size includes the terminator, so a text longer than 511 characters is cut.
  wchar_t buffer[512];
  int count = ::GetMenuStringW(m_hMenu, nIDItem, buffer, 512, nFlags);
  rString = CString(buffer, count);
  return count;
}
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
  return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable);
}
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
  return static_cast<UINT>(::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck));
}
BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCWSTR lpszNewItem) {
  return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : nullptr, lpRect);
}
