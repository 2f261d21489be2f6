// default_proc.cpp - the common processing of every window: text, enabling,
// and the messages that travel up to the parent (context menu, help).
#include <algorithm>

#include "win/messages.h"
#include "win/procs.h"

namespace brimlo::win {

// Supplies the default message handling of all window kinds. default_proc offers a message first
// to the procedure of the window's kind, which returns true and fills in result if it handled it;
// the rest goes to a shared switch for text, context menu and help. WM_GETTEXT is answered through
// copy_text, which cuts to max - 1 characters and adds the terminator: "Hello" with max 4 gives
// "Hel" and returns 3.
int copy_text(const std::wstring& text, LPWSTR buffer, int max) {
  if (!buffer || max <= 0) return 0;
  int count = std::min(static_cast<int>(text.size()), max - 1);
  std::copy_n(text.data(), count, buffer);
  buffer[count] = L'\0';
  return count;
}

LRESULT default_proc(Window* w, UINT message, WPARAM wparam, LPARAM lparam) {
  LRESULT result = 0;
  bool handled = false;
  switch (w->kind) {
    case Kind::button:
    case Kind::checkbox:
    case Kind::groupbox:
      handled = button_proc(w, message, wparam, lparam, result);
      break;
    case Kind::edit:
      handled = edit_proc(w, message, wparam, lparam, result);
      break;
    case Kind::combobox:
      handled = combo_proc(w, message, wparam, lparam, result);
      break;
    case Kind::listview:
      handled = list_proc(w, message, wparam, lparam, result);
      break;
    case Kind::dialog:
      handled = dialog_proc(w, message, wparam, lparam, result);
      break;
    case Kind::static_text:
      handled = static_proc(w, message, wparam, lparam, result);
      break;
    case Kind::header:
      // The columns belong to the list view, the header's parent, so the count is read there.
      if (message == HDM_GETITEMCOUNT) {
        Window* list = w->parent;
        return list ? static_cast<LRESULT>(list->list.columns.size()) : 0;
      }
      break;
    case Kind::tooltip:
      break;
  }
  // A handled message ends here even when its result is 0.
  if (handled) return result;
  switch (message) {
    case WM_SETTEXT:
      // A null pointer clears the text.
      w->text = lparam ? reinterpret_cast<LPCWSTR>(lparam) : L"";
      return TRUE;
    case WM_GETTEXT:
      return copy_text(w->text, reinterpret_cast<LPWSTR>(lparam), static_cast<int>(wparam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_CONTEXTMENU:
    case WM_HELP:
      // Unhandled, they go on to the parent.
      if (w->parent) return send(w->parent, message, wparam, lparam);
      return 0;
    case WM_RBUTTONUP: {
      // The click is in client coordinates, but WM_CONTEXTMENU carries screen ones: (5, 7) in a
      // window with origin (100, 50) becomes (105, 57). It goes to the window itself first and
      // climbs only if unhandled.
      POINT screen = client_origin(w);
      return send(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w->handle()),
                  MAKELPARAM(screen.x + GET_X_LPARAM(lparam), screen.y + GET_Y_LPARAM(lparam)));
    }
    case WM_GETMINMAXINFO:
    case WM_SIZE:
    case WM_CREATE:
    default:
      return 0;
  }
}

bool static_proc(Window* w, UINT message, WPARAM wparam, LPARAM, LRESULT& result) {
  switch (message) {
    case STM_SETICON:
      // Read the old icon before the next line overwrites it; it is the message's result.
      result = reinterpret_cast<LRESULT>(w->icon);
      w->icon = reinterpret_cast<HICON>(wparam);
      return true;
    case STM_GETICON:
      result = reinterpret_cast<LRESULT>(w->icon);
      return true;
    case WM_GETDLGCODE:
      result = DLGC_STATIC;
      return true;
  }
  return false;
}

}  // namespace brimlo::win
