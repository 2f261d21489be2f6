// button_proc.cpp - push buttons, check boxes and group boxes.
#include "win/messages.h"
#include "win/procs.h"

namespace brimlo::win {

namespace {

// Answers the messages of push buttons, check boxes and group boxes, and returns false for
// messages it has no case for. A mouse press sets the pushed flag and the release consumes it and
// calls click, which updates an automatic check box and notifies the owner. BM_CLICK sends the
// same press and release, while the space key calls click directly.
void click(Window* w) {
  if (!w->enabled() || w->kind == Kind::groupbox) return;
  // The mark flips before BN_CLICKED goes out, so a handler that reads it sees the new state.
  if (w->kind == Kind::checkbox && (w->style & BS_TYPEMASK) == BS_AUTOCHECKBOX)
    w->button.check = w->button.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  notify_command(w, BN_CLICKED);
}

}  // namespace

bool button_proc(Window* w, UINT message, WPARAM wparam, LPARAM, LRESULT& result) {
  switch (message) {
    case BM_GETCHECK:
      result = w->kind == Kind::checkbox ? w->button.check : BST_UNCHECKED;
      return true;
    case BM_SETCHECK:
      // Check boxes here have two states: any state but unchecked is checked.
      if (w->kind == Kind::checkbox) w->button.check = wparam == BST_UNCHECKED ? BST_UNCHECKED : BST_CHECKED;
      return true;
    case BM_GETSTATE:
      // The bits combine: a checked, pressed and focused box gives 1 + 4 + 8 = 13.
      result = (w->kind == Kind::checkbox ? w->button.check : 0) | (w->button.pushed ? 0x0004 : 0) |
               (focus() == w ? 0x0008 : 0);
      return true;
    case BM_SETSTATE:
      w->button.pushed = wparam != 0;
      return true;
    case BM_SETSTYLE:
      // Only the type bits are replaced. A check box ignores the request, since its type bits
      // decide in click whether it flips by itself.
      if (w->kind == Kind::button) w->style = (w->style & ~static_cast<DWORD>(BS_TYPEMASK)) | (wparam & BS_TYPEMASK);
      return true;
    case BM_CLICK:
      if (!w->enabled()) return true;
      send(w, WM_LBUTTONDOWN, 0, 0);
      send(w, WM_LBUTTONUP, 0, 0);
      return true;
    case WM_LBUTTONDOWN:
      if (!w->enabled() || w->kind == Kind::groupbox) return true;
      set_focus(w);
      w->button.pushed = true;
      return true;
    case WM_LBUTTONUP:
      if (!w->button.pushed) return true;
      // Cleared before click, so the owner's handler already finds the button up.
      w->button.pushed = false;
      click(w);
      return true;
    case WM_LBUTTONDBLCLK:
      if (w->kind == Kind::button && (w->style & BS_NOTIFY)) notify_command(w, BN_DOUBLECLICKED);
      return true;
    case WM_KEYDOWN:
      if (wparam == VK_SPACE) click(w);
      return true;
    case WM_SETFOCUS:
      if (w->style & BS_NOTIFY) notify_command(w, BN_SETFOCUS);
      return true;
    case WM_KILLFOCUS:
      if (w->style & BS_NOTIFY) notify_command(w, BN_KILLFOCUS);
      return true;
    case WM_GETDLGCODE:
      if (w->kind == Kind::groupbox) {
        result = DLGC_STATIC;
      } else if (w->kind == Kind::checkbox) {
        result = DLGC_BUTTON;
      } else {
        result =
            DLGC_BUTTON | ((w->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
      }
      return true;
  }
  return false;
}

}  // namespace brimlo::win
