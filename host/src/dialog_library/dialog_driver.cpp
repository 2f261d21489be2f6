// dialog_driver.cpp - task dialogs shown through the session's user interface.
#include "dialog_library/dialog_driver.h"

#include "editor/host_services.h"

namespace brimlo::uilib {

int DialogDriver::show_task_dialog(const TaskDefinition& definition, const std::vector<int>& buttons) {
  return task_dialog(definition.key, buttons);
}

int show_task_dialog(const TaskDefinition& definition, const std::vector<int>& buttons) {
  editor::UiDriver* ui = editor::host_ui();
  if (!ui) return -1;
  // The editor knows user interfaces only as UiDriver; one that shows the
  // dialog library's texts says so by being a DialogDriver.
  if (auto* dialogs = dynamic_cast<DialogDriver*>(ui)) return dialogs->show_task_dialog(definition, buttons);
  return ui->task_dialog(definition.key, buttons);
}

}  // namespace brimlo::uilib
