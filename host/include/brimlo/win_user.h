// win_user.h - the platform's window calls: messages, the window tree,
// text, state, focus, geometry, keyboard state, message boxes, icons and
// menus. Everything runs on the host's main thread.
#pragma once

#include "brimlo/win_geometry.h"
#include "brimlo/win_messages.h"
#include "brimlo/win_types.h"

/// Sends a message to a window and returns its result (0 for a window that is gone).
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
/// Queues a message for the main thread's message loop; FALSE for a window that is gone.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
#define SendMessage SendMessageW
#define PostMessage PostMessageW
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);

BOOL IsWindow(HWND hwnd);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
HWND GetParent(HWND hwnd);
HWND GetWindow(HWND hwnd, UINT relation);
BOOL IsChild(HWND parent, HWND hwnd);
BOOL DestroyWindow(HWND hwnd);

BOOL EnableWindow(HWND hwnd, BOOL enable);  ///< TRUE when the window was disabled before
BOOL IsWindowEnabled(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int command);  ///< TRUE when the window was visible before
BOOL IsWindowVisible(HWND hwnd);
LONG_PTR GetWindowStyle(HWND hwnd);

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int bufferMax);
int GetWindowTextLengthW(HWND hwnd);
#define SetWindowText SetWindowTextW
#define GetWindowText GetWindowTextW
#define GetWindowTextLength GetWindowTextLengthW
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int bufferMax);
#define SetDlgItemText SetDlgItemTextW
#define GetDlgItemText GetDlgItemTextW
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);

/// Gives hwnd the keyboard focus (WM_KILLFOCUS to the old window, then
/// WM_SETFOCUS); the window that had it. A disabled window can still get it.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();

/// Screen coordinates. Dialogs have no frame: window and client rectangles are equal.
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
/// (0, 0, width, height).
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
/// Position in the parent's client coordinates (screen for a dialog), size in pixels.
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
/// The visible window deepest in the tree under a screen point; null outside every dialog.
HWND WindowFromPoint(POINT point);
/// The child of parent under a point in parent's client coordinates: parent
/// itself when the point is inside it but on no child; null outside.
HWND ChildWindowFromPoint(HWND parent, POINT point);
BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase);
BOOL UpdateWindow(HWND hwnd);

/// Negative (high bit set) while the key is down: the state that came with
/// the message being handled (Ctrl and Shift of a click, for instance).
short GetKeyState(int virtualKey);
BOOL GetCursorPos(LPPOINT point);
BOOL SetCursorPos(int x, int y);
BOOL MessageBeep(UINT type);

/// A message box goes to the host's user interface; the button chosen
/// (IDOK when the interface cannot ask).
int MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
#define MessageBox MessageBoxW

// Icons and cursors.
struct HCURSOR__;
using HCURSOR = HCURSOR__*;
#define IMAGE_ICON 1
#define LR_DEFAULTCOLOR 0x0000
#define LR_SHARED 0x8000
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
using HANDLE = void*;
/// An icon of a library's resources (name: MAKEINTRESOURCE of its number),
/// in the size asked (0: the size of its first picture): the picture of
/// that size, or the nearest one scaled. Null when absent. Free it with DestroyIcon.
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
#define LoadImage LoadImageW
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
#define LoadIcon LoadIconW
BOOL DestroyIcon(HICON icon);
/// Width and height of an icon's picture; FALSE for an unknown icon.
BOOL BmGetIconSize(HICON icon, int* width, int* height);
/// Standard cursors only (instance null).
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
#define LoadCursor LoadCursorW
/// Sets the cursor shape; the one before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
/// Screen size and icon sizes, scaled by the display scale.
int GetSystemMetrics(int index);

// Menus (the class library's CMenu wraps these).
HMENU CreatePopupMenu();
HMENU CreateMenu();
/// A menu resource of a library: a bar whose popups are its sub-menus.
HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name);
#define LoadMenu LoadMenuW
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
/// The command of the item at a position; -1 for a popup, 0 for a separator.
UINT GetMenuItemID(HMENU menu, int position);
/// MF_ flags of an item (MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_SEPARATOR,
/// MF_POPUP); -1 when there is no such item. Commands are found in sub-menus too.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
int GetMenuStringW(HMENU menu, UINT item, LPWSTR buffer, int bufferMax, UINT flags);
/// The previous MF_GRAYED/MF_DISABLED state, or -1 when there is no such item.
UINT EnableMenuItem(HMENU menu, UINT item, UINT enable);
DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR idNewItem, LPCWSTR text);
#define AppendMenu AppendMenuW
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
/// Shows a popup menu at a screen point until the user chooses or dismisses
/// it. The chosen command is posted to owner as WM_COMMAND; with
/// TPM_RETURNCMD it is returned instead (0 when dismissed).
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, LPCRECT rect);
