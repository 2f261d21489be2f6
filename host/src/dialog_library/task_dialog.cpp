// task_dialog.cpp - KvTaskDialog: a definition of the host's task-dialog file,
// asked through the session's user interface.
#include <vector>

#include "brimlo/kv_task_dialog.h"
#include "brimlo/win_messages.h"
#include "dialog_library/dialog_driver.h"
#include "dialog_library/task_definitions.h"
#include "support/text.h"

using brimlo::uilib::TaskDefinition;

KvTaskDialog::KvTaskDialog() = default;
KvTaskDialog::~KvTaskDialog() = default;

BOOL KvTaskDialog::LoadFromFile(LPCWSTR fileName, LPCWSTR key, const CStringList* values) {
  definition_.reset();
  loadError_.Empty();
  std::vector<std::wstring> texts;
  if (values)
    for (POSITION p = values->GetHeadPosition(); p;) texts.emplace_back(values->GetNext(p).GetString());
  auto definition = std::make_unique<TaskDefinition>();
  std::string error;
  if (!fileName || !key || !brimlo::uilib::load_task_definition(fileName, key, texts, *definition, error)) {
    loadError_ = brimlo::text::widen(error.empty() ? "no file or key given" : error).c_str();
    return FALSE;
  }
  definition_ = std::move(definition);
  return TRUE;
}

BOOL KvTaskDialog::IsLoaded() const { return definition_ != nullptr; }

int KvTaskDialog::ShowDialog(CWnd* /*owner*/) {
  if (!definition_) return -1;
  std::vector<int> ids;
  for (const auto& b : definition_->buttons) ids.push_back(b.id);
  int chosen = brimlo::uilib::show_task_dialog(*definition_, ids);
  for (int id : ids)
    if (id == chosen) return chosen;
  return IDCANCEL;
}

CString KvTaskDialog::GetKey() const { return definition_ ? definition_->key.c_str() : L""; }
CString KvTaskDialog::GetCaption() const { return definition_ ? definition_->caption.c_str() : L""; }
CString KvTaskDialog::GetMainInstruction() const { return definition_ ? definition_->main_instruction.c_str() : L""; }
CString KvTaskDialog::GetContent() const { return definition_ ? definition_->content.c_str() : L""; }
int KvTaskDialog::GetButtonCount() const { return definition_ ? static_cast<int>(definition_->buttons.size()) : 0; }

int KvTaskDialog::GetButtonId(int index) const {
  if (index < 0 || index >= GetButtonCount()) return 0;
  return definition_->buttons[index].id;
}

CString KvTaskDialog::GetButtonText(int index) const {
  if (index < 0 || index >= GetButtonCount()) return CString();
  return definition_->buttons[index].text.c_str();
}

int KvTaskDialog::GetDefaultButton() const { return definition_ ? definition_->default_button : 0; }
