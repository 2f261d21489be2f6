// replace_question.cpp - the questions asked before a file is written over:
// by a file dialog when the file exists, by a save when another program
// changed the drawing's file since it was opened. A task dialog of the host's
// definitions each, or a plain message box of the same text when they are
// missing.
#include <string>
#include <vector>

#include "brimlo/kv_task_dialog.h"
#include "brimlo/win_messages.h"
#include "dialog_library/dialog_driver.h"

namespace brimlo::uilib {

namespace {

/// A question about replacing the file at path: the task dialog of that key,
/// or a message box of the fallback text when its definition is missing.
int ask(DialogDriver& ui, const wchar_t* key, const std::wstring& path, const std::wstring& fallback,
        const wchar_t* caption) {
  TaskDefinition definition;
  std::string error;
  if (load_task_definition(BM_TASK_DIALOGS_FILE, key, {path}, definition, error)) {
    std::vector<int> ids;
    for (const TaskButton& b : definition.buttons) ids.push_back(b.id);
    return ui.show_task_dialog(definition, ids);
  }
  return ui.message_box(fallback, caption, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
}

}  // namespace

int DialogDriver::confirm_replace(const std::wstring& path) {
  return ask(*this, L"BmStandard.ReplaceFile", path, path + L" already exists.\n\nDo you want to replace it?",
             L"Confirm Replace");
}

int DialogDriver::confirm_replace_changed(const std::wstring& path) {
  return ask(*this, L"BmStandard.FileChanged", path,
             path + L" has changed on disk since it was opened.\n\nDo you want to replace it with this drawing?",
             L"Save Drawing");
}

}  // namespace brimlo::uilib
