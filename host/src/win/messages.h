// messages.h - sending and posting messages, the main thread's queue, the
// message being handled and the key state that came with it, and focus.
#pragma once

#include <optional>

#include "win/window.h"

namespace brimlo::win {

/// Hands a message to the window's permanent object (its WindowProc) or, for
/// a window without one, to the window system's processing.
LRESULT send(Window* window, UINT message, WPARAM wparam = 0, LPARAM lparam = 0);
/// The window system's own processing of a message for the window's kind.
LRESULT default_proc(Window* window, UINT message, WPARAM wparam, LPARAM lparam);

/// A message waiting in the queue, with the modifier keys (MK_SHIFT,
/// MK_CONTROL) held when it was posted.
struct Queued {
  MSG msg;
  unsigned keys = 0;
};
void post(Window* window, UINT message, WPARAM wparam, LPARAM lparam, unsigned keys = 0);
std::optional<Queued> take_queued();
bool queue_empty();
/// Drops what is queued for windows that are gone.
void drop_queued_for(Window* window);

/// The message being handled now (CWnd::Default); null outside one.
const MSG* current_message();
/// MK_SHIFT | MK_CONTROL of the input being handled.
unsigned key_state();
void set_key_state(unsigned keys);

/// WM_KILLFOCUS to the old window and WM_SETFOCUS to the new one, as
/// SetFocus does; returns the old one.
Window* set_focus(Window* window);
Window* focus();
/// Forgets the focus when its window goes.
void forget_focus(Window* window);

/// Sends WM_COMMAND for a control's notification to its parent.
void notify_command(Window* control, UINT code);
/// Sends WM_NOTIFY with hdr (filled in here) to the control's parent.
LRESULT notify(Window* control, NMHDR& hdr, UINT code);

}  // namespace brimlo::win
