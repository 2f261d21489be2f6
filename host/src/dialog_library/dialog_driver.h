// dialog_driver.h - a user interface that shows the dialog library's task
// dialogs: the host's questions before a file is written over are asked as
// task dialogs of the host's definition file.
#pragma once

#include <string>
#include <vector>

#include "dialog_library/task_definitions.h"
#include "editor/ui_driver.h"

namespace brimlo::uilib {

class DialogDriver : public editor::UiDriver {
 public:
  /// A task dialog with the definition's texts, offering these button ids,
  /// for a user interface that shows them; task_dialog by its key by default.
  virtual int show_task_dialog(const TaskDefinition& definition, const std::vector<int>& buttons);
  /// As the task dialog BmStandard.ReplaceFile, or a message box of the same
  /// text when its definition is missing.
  int confirm_replace(const std::wstring& path) override;
  /// As the task dialog BmStandard.FileChanged, or a message box when it is missing.
  int confirm_replace_changed(const std::wstring& path) override;
};

/// A task dialog asked through the session's user interface: with its texts
/// when the interface is a DialogDriver, by its key otherwise; -1 without one.
int show_task_dialog(const TaskDefinition& definition, const std::vector<int>& buttons);

}  // namespace brimlo::uilib
