// ui_driver.h - what the user interface does for the editor: display
// updates, the file, task and colour dialogs, message boxes, help and the
// idle moments of modal loops. The drivers implement it.
#pragma once

#include <string>
#include <vector>

#include "brimlo/bm_cm_color.h"

namespace brimlo::editor {

/// What the user interface does for the editor; absent when no UI runs.
class UiDriver {
 public:
  virtual ~UiDriver() = default;
  virtual void update_display() = 0;
  virtual int file_nav_dialog(const std::wstring& title, const std::wstring& default_name,
                              const std::wstring& extensions, const std::wstring& dialog_name, int flags,
                              std::vector<std::wstring>& chosen) = 0;
  virtual int help(const std::wstring& file, const std::wstring& topic, int command) = 0;
  /// A task dialog named by its definition key, offering these button ids:
  /// the chosen id, or -1 when the user interface has no answer for it.
  virtual int task_dialog(const std::wstring& /*key*/, const std::vector<int>& /*buttons*/) { return -1; }
  /// Asks whether an existing file chosen to be written may be replaced:
  /// IDYES, IDNO, or anything else to cancel.
  virtual int confirm_replace(const std::wstring& path) = 0;
  /// Asks whether a drawing's file that another program changed on disk
  /// since it was opened may be replaced by the drawing: IDYES to replace it.
  virtual int confirm_replace_changed(const std::wstring& path) = 0;
  /// The wait cursor was shown (true) or taken away.
  virtual void set_busy(bool /*busy*/) {}
  /// The colour dialog, starting from color: false when it was cancelled or
  /// the user interface has no answer for it.
  virtual bool color_dialog(BmCmColor& /*color*/) { return false; }
  /// A message box (MB_ type flags): the button chosen; without a person, OK or Yes.
  virtual int message_box(const std::wstring& /*text*/, const std::wstring& /*caption*/, unsigned type) {
    return (type & 0xF) == 3 || (type & 0xF) == 4 ? 6 : 1;
  }
  /// Called by a modal loop whose queue is empty: gives the next input (it
  /// may wait for it) and returns true, or false when no input will come,
  /// and the loop then cancels its dialog.
  virtual bool idle() { return false; }
  /// Called when a command-line input is done: false when the user
  /// interface failed meanwhile (the input then counts as failed).
  virtual bool input_done() { return true; }
};

}  // namespace brimlo::editor
