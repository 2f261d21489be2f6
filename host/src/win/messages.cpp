// messages.cpp - sent and posted messages, the queue and the keyboard focus.
#include "win/messages.h"

#include <deque>
#include <vector>

namespace brimlo::win {

namespace {

// Carries messages to windows, either at once through send or later through a first-in, first-out
// queue, and tracks the keyboard focus. Sends can nest, so the messages being handled form a stack
// whose top is the current one. Control notifications are sends to the parent, and focus changes
// are announced the same way.
std::deque<Queued>& queue() {
  static auto* q = new std::deque<Queued>();
  return *q;
}

std::vector<MSG>& handling() {
  static auto* stack = new std::vector<MSG>();
  return *stack;
}

unsigned current_keys = 0;
Window* focused = nullptr;
DWORD ticks = 0;

}  // namespace

LRESULT send(Window* w, UINT message, WPARAM wparam, LPARAM lparam) {
  // A window whose handle is no longer registered gets nothing, and the result is 0.
  if (!w || !from_handle(w->handle())) return 0;
  MSG msg;
  msg.hwnd = w->handle();
  msg.message = message;
  msg.wParam = wparam;
  msg.lParam = lparam;
  // The push and the pop bracket the handler, so current_message is the outer message again once a
  // nested send returns.
  handling().push_back(msg);
  LRESULT result =
      w->object ? w->object->WindowProc(message, wparam, lparam) : default_proc(w, message, wparam, lparam);
  handling().pop_back();
  return result;
}

void post(Window* w, UINT message, WPARAM wparam, LPARAM lparam, unsigned keys) {
  Queued q;
  q.msg.hwnd = handle_of(w);
  q.msg.message = message;
  q.msg.wParam = wparam;
  q.msg.lParam = lparam;
  // The time is a running count of posted messages, not a clock.
  q.msg.time = ++ticks;
  q.keys = keys;
  queue().push_back(q);
}

std::optional<Queued> take_queued() {
  if (queue().empty()) return std::nullopt;
  Queued q = queue().front();
  queue().pop_front();
  return q;
}

bool queue_empty() { return queue().empty(); }

void drop_queued_for(Window* w) {
  HWND h = w->handle();
  std::erase_if(queue(), [h](const Queued& q) { return q.msg.hwnd == h; });
}

const MSG* current_message() { return handling().empty() ? nullptr : &handling().back(); }

unsigned key_state() { return current_keys; }
void set_key_state(unsigned keys) { current_keys = keys; }

Window* focus() { return focused; }

void forget_focus(Window* w) {
  if (focused == w) focused = nullptr;
}

Window* set_focus(Window* w) {
  Window* old = focused;
  if (w == old) return old;
  // The old window is told while it still counts as focused; the variable changes afterwards.
  if (old) send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle_of(w)));
  focused = w && from_handle(w->handle()) ? w : nullptr;
  if (focused) {
    // Recorded before WM_SETFOCUS goes out, and skipped when the dialog itself takes the focus, so
    // the last focused control is kept.
    if (Window* dialog = dialog_of(focused); dialog != focused) dialog->dialog.last_focus = focused->handle();
    send(focused, WM_SETFOCUS, reinterpret_cast<WPARAM>(handle_of(old)));
  }
  return old;
}

void notify_command(Window* control, UINT code) {
  if (!control || !control->parent) return;
  send(control->parent, WM_COMMAND, MAKEWPARAM(control->id, code), reinterpret_cast<LPARAM>(control->handle()));
}

// Returns the parent's answer, which set_item_state reads as a refusal when it is not 0. A control
// without a parent gets 0 and so is not refused.
LRESULT notify(Window* control, NMHDR& hdr, UINT code) {
  if (!control || !control->parent) return 0;
  hdr.hwndFrom = control->handle();
  hdr.idFrom = static_cast<UINT_PTR>(control->id);
  hdr.code = code;
  return send(control->parent, WM_NOTIFY, static_cast<WPARAM>(control->id), reinterpret_cast<LPARAM>(&hdr));
}

}  // namespace brimlo::win
