// standard_task_dialogs.cpp - the host's own messages, shown as task dialogs
// of its definition file.
#include <string>

#include "brimlo/kv_task_dialog.h"

namespace {

int show(LPCWSTR key, std::initializer_list<CString> values, CWnd* parent) {
  CStringList list;
  for (const CString& v : values) list.AddTail(v);
  KvTaskDialog dialog;
  if (!dialog.LoadFromFile(BM_TASK_DIALOGS_FILE, key, &list)) return -1;
  return dialog.ShowDialog(parent);
}

}  // namespace

int CBmStandardTaskDialog::ShowDuplicateNameErrorDialog(LPCWSTR message, LPCWSTR name, CWnd* parent) {
  return show(L"BmStandard.DuplicateName", {message, name}, parent);
}

int CBmStandardTaskDialog::ShowInvalidNameErrorDialog(LPCWSTR name, LPCWSTR reason, CWnd* parent) {
  return show(L"BmStandard.InvalidName", {name, reason}, parent);
}

int CBmStandardTaskDialog::ShowValueOutOfRangeDialog(LPCWSTR text, int minimum, int maximum, CWnd* parent) {
  return show(L"BmStandard.ValueOutOfRange", {std::to_wstring(minimum).c_str(), std::to_wstring(maximum).c_str(), text},
              parent);
}
