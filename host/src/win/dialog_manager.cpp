// dialog_manager.cpp - the modal loop, PreTranslateMessage, keyboard
// navigation of dialogs and the dialogs' own message processing.
#include "win/dialog_manager.h"

#include <cwctype>

#include "editor/host_services.h"
#include "editor/ui_driver.h"
#include "win/procs.h"

namespace brimlo::win {

namespace {

// Drives dialogs from the message queue. run_modal_loop takes queued messages and hands them to
// process_queued, which offers each to the PreTranslateMessage hooks from the target window up to
// its dialog; a CDialog there calls is_dialog_message, which handles navigation keys or dispatches
// the message. dialog_proc answers the messages sent to the dialog window itself. Handlers may
// destroy windows at nearly every step, so the code keeps handles and looks them up again after a
// call. The loop ends when end_dialog sets the ended flag or the window is gone.
bool tab_stop(Window* w) { return (w->style & WS_TABSTOP) && w->visible() && w->enabled(); }

LRESULT dialog_code(Window* w, MSG& msg) { return send(w, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg)); }

// Acts as if the button had been clicked. A disabled button only beeps, but a missing one still
// sends the command with a null handle, so Escape works in a dialog that has no Cancel button.
void command(Window* dialog, int id) {
  Window* button = find_child(dialog, id);
  if (button && !button->enabled()) {
    MessageBeep(0);
    return;
  }
  send(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(handle_of(button)));
}

// The character a key makes, as TranslateMessage does; 0 for none.
wchar_t key_char(WPARAM key, unsigned keys) {
  // Virtual key codes of letters equal their capitals, so 'A' without Shift gives 'a'.
  if (key >= 'A' && key <= 'Z')
    return static_cast<wchar_t>((keys & MK_SHIFT) ? key : std::towlower(static_cast<wint_t>(key)));
  if (key >= '0' && key <= '9') return static_cast<wchar_t>(key);
  switch (key) {
    case VK_SPACE:
      return L' ';
    case VK_BACK:
      return L'\b';
    case VK_RETURN:
      return L'\r';
    case VK_ESCAPE:
      return 0x1B;
    case VK_TAB:
      return L'\t';
  }
  return 0;
}

void dispatch(MSG& msg, unsigned keys) {
  Window* w = from_handle(msg.hwnd);
  if (!w) return;
  send(w, msg.message, msg.wParam, msg.lParam);
  // The character goes through process_queued so that the PreTranslateMessage hooks see WM_CHAR
  // too, and so that a target destroyed by the key press is noticed. WM_CHAR makes no further
  // character, which ends the recursion.
  if (msg.message == WM_KEYDOWN && !(keys & MK_CONTROL))
    if (wchar_t ch = key_char(msg.wParam, keys)) {
      Queued q;
      q.msg = msg;
      q.msg.message = WM_CHAR;
      q.msg.wParam = ch;
      q.keys = keys;
      process_queued(q);
    }
}

void focus_control(Window* w) {
  set_focus(w);
  if (w->kind == Kind::edit || (w->kind == Kind::combobox && (w->style & 0x3) == CBS_DROPDOWN)) {
    if (w->kind == Kind::edit)
      send(w, EM_SETSEL, 0, -1);
    else
      send(w, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  }
}

}  // namespace

Window* next_tab_stop(Window* dialog, Window* from, bool backwards) {
  std::vector<Window*> stops;
  // The starting window is listed even when it is no tab stop itself, because its place is needed
  // to find its neighbours.
  for (auto& child : dialog->children)
    if (tab_stop(child.get()) || child.get() == from) stops.push_back(child.get());
  if (stops.empty()) return nullptr;
  int count = static_cast<int>(stops.size());
  int at = -1;
  for (int i = 0; i < count; ++i)
    if (stops[static_cast<std::size_t>(i)] == from) at = i;
  for (int k = 1; k <= count; ++k) {
    // The extra + count keeps the index positive when going backwards: with 3 stops, from index 0,
    // k = 1 gives (-1 % 3 + 3) % 3 = 2. Without a starting window the search begins at the first
    // or the last stop.
    int i = at < 0 ? (backwards ? count - k : k - 1) : ((at + (backwards ? -k : k)) % count + count) % count;
    Window* w = stops[static_cast<std::size_t>(i)];
    if (tab_stop(w)) return w;
  }
  return nullptr;
}

int default_id(Window* dialog) { return dialog->dialog.default_id; }

bool is_dialog_message(Window* dialog, MSG& msg) {
  Window* target = from_handle(msg.hwnd);
  if (!target || !is_descendant(dialog, target)) return false;
  unsigned keys = key_state();
  if (msg.message == WM_KEYDOWN) {
    LRESULT code = dialog_code(target, msg);
    switch (msg.wParam) {
      case VK_TAB:
        if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) break;
        if (Window* next = next_tab_stop(dialog, focus(), (keys & MK_SHIFT) != 0)) focus_control(next);
        return true;
      case VK_RETURN:
        if (code & DLGC_WANTALLKEYS) break;
        // A focused button answers Enter itself; from any other control Enter goes to the default
        // button.
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
          if (target->enabled()) command(dialog, target->id);
        } else {
          command(dialog, default_id(dialog));
        }
        return true;
      case VK_ESCAPE:
        if (code & DLGC_WANTALLKEYS) break;
        command(dialog, IDCANCEL);
        return true;
      case VK_APPS:
        // The menu key: a context menu at no position, -1 in both coordinates.
        send(target, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(target->handle()), MAKELPARAM(-1, -1));
        return true;
      case VK_F1: {
        HELPINFO info;
        info.iContextType = HELPINFO_WINDOW;
        info.iCtrlId = target->id;
        info.hItemHandle = target->handle();
        GetCursorPos(&info.MousePos);
        send(target, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        return true;
      }
      default:
        break;
    }
  }
  // Returning true after dispatching tells process_queued that the message is done; otherwise it
  // would be dispatched twice.
  dispatch(msg, keys);
  return true;
}

void process_queued(const Queued& q) {
  MSG msg = q.msg;
  // Handlers read the keys through key_state, so it must show the state stored with this message.
  set_key_state(q.keys);
  Window* target = from_handle(msg.hwnd);
  if (!target) return;
  // From the target up to its dialog; a window that a PreTranslateMessage destroyed is skipped.
  std::vector<HWND> chain;
  for (Window* w = target; w; w = w->parent) chain.push_back(w->handle());
  for (HWND h : chain) {
    Window* w = from_handle(h);
    if (w && w->object && w->object->PreTranslateMessage(&msg)) return;
    if (!from_handle(msg.hwnd)) return;
  }
  dispatch(msg, q.keys);
}

void pump() {
  while (auto q = take_queued()) process_queued(*q);
}

void init_dialog(Window* dialog) {
  HWND h = dialog->handle();
  Window* first = next_tab_stop(dialog, nullptr, false);
  LRESULT set_default_focus = send(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(handle_of(first)), 0);
  // The handler for WM_INITDIALOG may have destroyed the window, so dialog must not be touched
  // before this check.
  if (!from_handle(h)) return;
  if (set_default_focus) {
    // Searched again because the handler may have enabled, disabled or hidden controls.
    first = next_tab_stop(dialog, nullptr, false);
    if (first) focus_control(first);
  }
  if (!from_handle(h) || dialog->dialog.ended) return;
  dialog->style |= WS_VISIBLE;
  send(dialog, WM_SHOWWINDOW, TRUE, 0);
}

// Only marks and hides the dialog. The window stays alive, so handlers still running can use it;
// the loop then reads the result and DoModal destroys the window.
void end_dialog(Window* dialog, int result) {
  dialog->dialog.ended = true;
  dialog->dialog.result = result;
  dialog->style &= ~static_cast<DWORD>(WS_VISIBLE);
}

int run_modal_loop(Window* dialog) {
  HWND h = dialog->handle();
  // The handle test comes first, since dialog may no longer point to anything once the window is
  // destroyed.
  while (from_handle(h) && !dialog->dialog.ended) {
    if (auto q = take_queued()) {
      process_queued(*q);
      continue;
    }
    editor::UiDriver* ui = editor::host_ui();
    // When idle returns true, the queue is looked at again before anything is cancelled.
    if (ui && ui->idle()) continue;
    if (!from_handle(h) || dialog->dialog.ended) break;
    // The first time no input is left, a Cancel command is posted so that the dialog's own
    // OnCancel runs. If the dialog is still open the next time, it is ended directly.
    if (!dialog->dialog.cancel_sent) {
      dialog->dialog.cancel_sent = true;
      post(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
           reinterpret_cast<LPARAM>(handle_of(find_child(dialog, IDCANCEL))));
    } else {
      end_dialog(dialog, IDCANCEL);
    }
  }
  // A destroyed window took its stored result with it, so IDCANCEL stands in for it.
  return from_handle(h) ? dialog->dialog.result : IDCANCEL;
}

bool dialog_proc(Window* w, UINT message, WPARAM wparam, LPARAM, LRESULT& result) {
  switch (message) {
    case WM_CLOSE: {
      Window* cancel = find_child(w, IDCANCEL);
      if (cancel && !cancel->enabled()) {
        MessageBeep(0);
      } else {
        post(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(handle_of(cancel)));
      }
      return true;
    }
    case WM_SYSCOMMAND:
      // The system uses the low four bits of the command, so they are masked off before comparing:
      // 0xF062 still counts as SC_CLOSE, 0xF060.
      if ((wparam & 0xFFF0) == SC_CLOSE) send(w, WM_CLOSE);
      return true;
    case DM_GETDEFID:
      result = MAKELPARAM(w->dialog.default_id, DC_HASDEFID);
      return true;
    case DM_SETDEFID: {
      int id = static_cast<int>(wparam);
      // The default style moves together with the id, so the old button gives it up before the new
      // one takes it.
      if (Window* old = find_child(w, w->dialog.default_id); old && old->kind == Kind::button)
        old->style &= ~static_cast<DWORD>(BS_DEFPUSHBUTTON);
      w->dialog.default_id = id;
      if (Window* now = find_child(w, id); now && now->kind == Kind::button) now->style |= BS_DEFPUSHBUTTON;
      result = TRUE;
      return true;
    }
    case WM_SETFOCUS:
      // The dialog passes the focus on to its last focused control, or its first.
      if (Window* last = from_handle(w->dialog.last_focus); last && last != w && is_descendant(w, last)) {
        set_focus(last);
      } else if (Window* first = next_tab_stop(w, nullptr, false)) {
        set_focus(first);
      }
      return true;
    case WM_GETDLGCODE:
      result = 0;
      return true;
  }
  return false;
}

}  // namespace brimlo::win
