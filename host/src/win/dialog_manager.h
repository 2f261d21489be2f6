// dialog_manager.h - dialogs: built from their templates, the keyboard
// navigation of IsDialogMessage, and the modal loop that pumps the queue.
#pragma once

#include "resources/resource_table.h"
#include "win/messages.h"
#include "win/window.h"

namespace brimlo::win {

/// The dialog's window and controls from the template, object attached
/// (WM_CREATE and WM_SIZE sent, not yet WM_INITDIALOG); null when WM_CREATE refused.
Window* create_dialog(const res::DialogTemplate& t, Window* owner, CWnd* object);
/// WM_INITDIALOG, then the focus (when it returns TRUE), then the dialog is shown.
void init_dialog(Window* dialog);
/// Pumps the queue until the dialog ends; its result. When the loop is idle
/// the user interface gives the next input; when no input will come the
/// dialog is asked to cancel (IDCANCEL), then ended with IDCANCEL.
int run_modal_loop(Window* dialog);
void end_dialog(Window* dialog, int result);
/// Keyboard navigation of a dialog; true when the message was handled
/// (navigation keys, or dispatched to one of the dialog's windows).
bool is_dialog_message(Window* dialog, MSG& msg);
/// The first control in tab order after from (null: from the start), wrapping around.
Window* next_tab_stop(Window* dialog, Window* from, bool backwards);
/// PreTranslateMessage from the target up, then translation and dispatch.
void process_queued(const Queued& q);
/// The id of the dialog's default push button.
int default_id(Window* dialog);
/// Runs the queue until it is empty (no modal loop needed).
void pump();

/// Pixels from dialog units with the display scale.
int dlu_x(int units);
int dlu_y(int units);

}  // namespace brimlo::win
