// replace_question.cpp - the question a file dialog asks before a file that
// exists is written over: a task dialog of the host's definitions, or a plain
// message box of the same text when they are missing.
#include <string>
#include <vector>

#include "brimlo/kv_task_dialog.h"
#include "brimlo/win_messages.h"
#include "dialog_library/task_definitions.h"
#include "editor/session.h"

namespace brimlo::editor {

int UiDriver::confirm_replace(const std::wstring& path) {
  uilib::TaskDefinition definition;
  std::string error;
  if (uilib::load_task_definition(BM_TASK_DIALOGS_FILE, L"BmStandard.ReplaceFile", {path}, definition, error)) {
    std::vector<int> ids;
    for (const uilib::TaskButton& b : definition.buttons) ids.push_back(b.id);
    return show_task_dialog(definition, ids);
  }
  return message_box(path + L" already exists.\n\nDo you want to replace it?", L"Confirm Replace",
                     MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
}

}  // namespace brimlo::editor
