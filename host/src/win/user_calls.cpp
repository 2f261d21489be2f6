// user_calls.cpp - the platform's window calls over the host's window system.
#include <algorithm>
#include <cmath>

#include "brimlo/win_display.h"
#include "brimlo/win_user.h"
#include "editor/host_services.h"
#include "editor/ui_driver.h"
#include "win/dialog_manager.h"
#include "win/messages.h"
#include "win/procs.h"

using namespace brimlo::win;

namespace {

// Implements the platform's window calls on top of the host's own windows. A call typically turns
// its handle into a Window with from_handle, returns a failure value when that gives null, and
// then changes the window or sends it a message. Text and check states travel as messages, so a
// window's own handler sees them, and the dialog item calls are built on the plain window calls.
// The cursor position is simply the last one set through SetCursorPos.
POINT cursor_position;

void move(Window* w, int x, int y, int cx, int cy, bool size_changes) {
  // Compared before the rectangle is overwritten. WM_SIZE follows the write, so its handler
  // already sees the new size, and a pure move sends nothing.
  bool resized = cx != w->width() || cy != w->height();
  w->rect = RECT{x, y, x + cx, y + cy};
  if (resized && size_changes) send(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cx, cy));
}

}  // namespace

BOOL PtInRect(const RECT* r, POINT p) {
  // Right and bottom are outside: a rectangle from 0 to 10 holds 9 but not 10, so of two adjoining
  // rectangles only one holds a point on the shared edge.
  return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
BOOL SetRect(LPRECT r, int left, int top, int right, int bottom) {
  if (!r) return FALSE;
  *r = RECT{left, top, right, bottom};
  return TRUE;
}
BOOL OffsetRect(LPRECT r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx, r->right += dx, r->top += dy, r->bottom += dy;
  return TRUE;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return send(from_handle(hwnd), message, wParam, lParam);
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = from_handle(hwnd);
  if (!w) return FALSE;
  // The modifier keys of the input being handled are stored with the message, as they may differ
  // by the time it is taken from the queue.
  post(w, message, wParam, lParam, key_state());
  return TRUE;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  return send(find_child(from_handle(dialog), id), message, wParam, lParam);
}

BOOL IsWindow(HWND hwnd) { return from_handle(hwnd) != nullptr; }
HWND GetDlgItem(HWND dialog, int id) { return handle_of(find_child(from_handle(dialog), id)); }
int GetDlgCtrlID(HWND hwnd) {
  Window* w = from_handle(hwnd);
  return w ? w->id : 0;
}
HWND GetParent(HWND hwnd) {
  Window* w = from_handle(hwnd);
  if (!w) return nullptr;
  // A child gives its parent; a window without one gives its owner, which may be null.
  return w->parent ? w->parent->handle() : w->owner;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  Window* w = from_handle(hwnd);
  if (!w) return nullptr;
  if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front()->handle();
  if (relation == GW_OWNER) return w->owner;
  // The relations below are between siblings, so a window without a parent has none.
  if (!w->parent) return nullptr;
  auto& siblings = w->parent->children;
  auto it = std::find_if(siblings.begin(), siblings.end(), [w](const auto& c) { return c.get() == w; });
  // Signed positions keep the neighbour tests simple: the last of three children is at 2, and 2 +
  // 1 < 3 fails, so it has no next one.
  std::ptrdiff_t at = it - siblings.begin(), count = static_cast<std::ptrdiff_t>(siblings.size());
  switch (relation) {
    case GW_HWNDFIRST:
      return siblings.front()->handle();
    case GW_HWNDLAST:
      return siblings.back()->handle();
    case GW_HWNDNEXT:
      return at + 1 < count ? siblings[static_cast<std::size_t>(at + 1)]->handle() : nullptr;
    case GW_HWNDPREV:
      return at > 0 ? siblings[static_cast<std::size_t>(at - 1)]->handle() : nullptr;
  }
  return nullptr;
}

BOOL IsChild(HWND parent, HWND hwnd) {
  Window* p = from_handle(parent);
  Window* w = from_handle(hwnd);
  // A window does not count as its own child.
  return p && w && w != p && is_descendant(p, w);
}

BOOL DestroyWindow(HWND hwnd) {
  Window* w = from_handle(hwnd);
  if (!w) return FALSE;
  destroy_window(w);
  return TRUE;
}

// Returns whether the window was disabled before, not whether the call succeeded.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  Window* w = from_handle(hwnd);
  if (!w) return FALSE;
  bool was_disabled = !w->enabled();
  // True when the state really changes: enabling (1) a disabled window (1), or disabling (0) an
  // enabled one (0). Otherwise no WM_ENABLE is sent.
  if (enable == was_disabled) {
    if (enable) {
      w->style &= ~static_cast<DWORD>(WS_DISABLED);
    } else {
      w->style |= WS_DISABLED;
      // A disabled window must not keep the keyboard, so the focus is cleared rather than passed
      // to another window.
      if (focus() == w) set_focus(nullptr);
    }
    send(w, WM_ENABLE, enable ? TRUE : FALSE, 0);
  }
  return was_disabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  Window* w = from_handle(hwnd);
  return w && w->enabled();
}

BOOL ShowWindow(HWND hwnd, int command) {
  Window* w = from_handle(hwnd);
  if (!w) return FALSE;
  bool was_visible = w->visible();
  // Every command but SW_HIDE simply shows the window.
  bool show = command != SW_HIDE;
  if (show != was_visible) {
    if (show) {
      w->style |= WS_VISIBLE;
    } else {
      w->style &= ~static_cast<DWORD>(WS_VISIBLE);
      // The focus may be on a control inside the window being hidden, so descendants are tested
      // too.
      if (focus() && is_descendant(w, focus())) set_focus(nullptr);
    }
    send(w, WM_SHOWWINDOW, show, 0);
  }
  return was_visible;
}

// A window counts as visible only if all its parents are. The last line covers an unknown handle,
// for which the loop does not run.
BOOL IsWindowVisible(HWND hwnd) {
  for (Window* w = from_handle(hwnd); w; w = w->parent)
    if (!w->visible()) return FALSE;
  return from_handle(hwnd) != nullptr;
}

LONG_PTR GetWindowStyle(HWND hwnd) {
  Window* w = from_handle(hwnd);
  return w ? static_cast<LONG_PTR>(w->style) : 0;
}

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  return static_cast<BOOL>(SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")));
}
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int bufferMax) {
  // Emptied first, so the caller reads an empty string even if nothing answers WM_GETTEXT.
  if (buffer && bufferMax > 0) buffer[0] = L'\0';
  // A negative size becomes 0 before the cast, which would otherwise turn it into a huge unsigned
  // number.
  return static_cast<int>(
      SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(std::max(0, bufferMax)), reinterpret_cast<LPARAM>(buffer)));
}
int GetWindowTextLengthW(HWND hwnd) { return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)); }
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) { return SetWindowTextW(GetDlgItem(dialog, id), text); }
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int bufferMax) {
  return static_cast<UINT>(GetWindowTextW(GetDlgItem(dialog, id), buffer, bufferMax));
}
BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND button = GetDlgItem(dialog, id);
  if (!button) return FALSE;
  SendMessageW(button, BM_SETCHECK, check, 0);
  return TRUE;
}
UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}

HWND SetFocus(HWND hwnd) {
  Window* w = from_handle(hwnd);
  // Null is a valid request to clear the focus, but a handle that is not a window leaves the focus
  // where it is.
  if (hwnd && !w) return nullptr;
  return handle_of(set_focus(w));
}
HWND GetFocus() { return handle_of(focus()); }
HWND GetActiveWindow() { return handle_of(topmost_dialog()); }

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
  Window* w = from_handle(hwnd);
  if (!w || !rect) return FALSE;
  *rect = screen_rect(w);
  return TRUE;
}
// The client area is as large as the window itself; no border or title is subtracted.
BOOL GetClientRect(HWND hwnd, LPRECT rect) {
  Window* w = from_handle(hwnd);
  if (!w || !rect) return FALSE;
  *rect = RECT{0, 0, w->width(), w->height()};
  return TRUE;
}
BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
  Window* w = from_handle(hwnd);
  if (!w || !point) return FALSE;
  POINT origin = client_origin(w);
  point->x -= origin.x, point->y -= origin.y;
  return TRUE;
}
BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
  Window* w = from_handle(hwnd);
  if (!w || !point) return FALSE;
  POINT origin = client_origin(w);
  point->x += origin.x, point->y += origin.y;
  return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
  Window* w = from_handle(hwnd);
  if (!w) return FALSE;
  move(w, x, y, std::max(0, width), std::max(0, height), true);
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
  Window* w = from_handle(hwnd);
  if (!w) return FALSE;
  // The flags replace the given values with the current ones, so move finds no difference in what
  // should stay.
  if (flags & SWP_NOMOVE) x = w->rect.left, y = w->rect.top;
  if (flags & SWP_NOSIZE) cx = w->width(), cy = w->height();
  move(w, x, y, std::max(0, cx), std::max(0, cy), true);
  // Shown or hidden after the move, so WM_SIZE arrives before WM_SHOWWINDOW.
  if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(hwnd, SW_HIDE);
  return TRUE;
}

// The point is in the parent's client coordinates, as are the children's rectangles. The first
// child that holds it wins, hidden ones included; a point on no child gives the parent, and one
// outside gives null.
HWND ChildWindowFromPoint(HWND parent, POINT point) {
  Window* p = from_handle(parent);
  if (!p || point.x < 0 || point.y < 0 || point.x >= p->width() || point.y >= p->height()) return nullptr;
  for (auto& child : p->children)
    if (PtInRect(&child->rect, point)) return child->handle();
  return parent;
}

HWND WindowFromPoint(POINT point) {
  const auto& tops = top_level();
  // Goes from the last top-level window to the first, so a later one wins where two overlap.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Window* w = *it;
    if (!w->visible()) continue;
    if (!PtInRect(&w->rect, point)) continue;
    // Down the tree to the deepest visible child under the point.
    for (;;) {
      // The screen point is kept and converted afresh at each level, since child rectangles are
      // relative to their own parent.
      POINT local = point;
      ScreenToClient(w->handle(), &local);
      // Later children replace earlier hits, so the last one wins. Group boxes are passed over, or
      // they would hide the controls that they frame.
      Window* hit = nullptr;
      for (auto& child : w->children)
        if (child->visible() && PtInRect(&child->rect, local) && child->kind != Kind::groupbox) hit = child.get();
      if (!hit) return w->handle();
      w = hit;
    }
  }
  return nullptr;
}

// Nothing is marked for painting; the result only tells whether the handle is a window.
BOOL InvalidateRect(HWND hwnd, LPCRECT, BOOL) { return IsWindow(hwnd); }
BOOL UpdateWindow(HWND hwnd) { return IsWindow(hwnd); }

// Knows Shift and Control alone, as they were for the input being handled; any other key reads as
// up. The high bit makes the result negative for a key that is down.
short GetKeyState(int virtualKey) {
  unsigned keys = key_state();
  bool down = (virtualKey == VK_SHIFT && (keys & MK_SHIFT)) || (virtualKey == VK_CONTROL && (keys & MK_CONTROL));
  return down ? static_cast<short>(0x8000) : 0;
}

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  *point = cursor_position;
  return TRUE;
}
BOOL SetCursorPos(int x, int y) {
  cursor_position = POINT{x, y};
  return TRUE;
}
BOOL MessageBeep(UINT) { return TRUE; }

int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
  if (brimlo::editor::UiDriver* ui = brimlo::editor::host_ui())
    return ui->message_box(text ? text : L"", caption ? caption : L"", type);
  // Without a driver there is nobody to ask, so yes/no questions are answered yes and all other
  // boxes OK.
  UINT kind = type & MB_TYPEMASK;
  return kind == MB_YESNO || kind == MB_YESNOCANCEL ? IDYES : IDOK;
}

// Reports a fixed screen of 1920 by 1080 and fixed icon sizes, all scaled by BmWinScale; an index
// not listed gives 0.
int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      return BmWinScale(1920);
    case SM_CYSCREEN:
      return BmWinScale(1080);
    case SM_CXICON:
    case SM_CYICON:
      return BmWinScale(32);
    case SM_CXSMICON:
    case SM_CYSMICON:
      return BmWinScale(16);
  }
  return 0;
}
