// standard_task_dialogs.cpp - the host's own messages, shown as task dialogs
// of its definition file, or as plain message boxes of the same text when the
// definitions cannot be loaded.
#include <string>

#include "brimlo/kv_task_dialog.h"
#include "brimlo/win_messages.h"
#include "brimlo/win_user.h"

namespace {

/// The texts a message box shows when the definition is missing.
struct Fallback {
  const wchar_t* caption;
  std::wstring text;
};

int show(LPCWSTR key, std::initializer_list<CString> values, CWnd* parent, const Fallback& fallback) {
  CStringList list;
  for (const CString& v : values) list.AddTail(v);
  KvTaskDialog dialog;
  if (!dialog.LoadFromFile(BM_TASK_DIALOGS_FILE, key, &list))
    return MessageBoxW(nullptr, fallback.text.c_str(), fallback.caption, MB_OK | MB_ICONERROR);
  return dialog.ShowDialog(parent);
}

std::wstring quoted(LPCWSTR text) { return L"\"" + std::wstring(text ? text : L"") + L"\""; }

}  // namespace

int CBmStandardTaskDialog::ShowDuplicateNameErrorDialog(LPCWSTR message, LPCWSTR name, CWnd* parent) {
  return show(L"BmStandard.DuplicateName", {message, name}, parent,
              {L"Duplicate Name", std::wstring(message ? message : L"") + L"\n\n" + quoted(name) +
                                      L" is already in use. Enter a different name."});
}

int CBmStandardTaskDialog::ShowInvalidNameErrorDialog(LPCWSTR name, LPCWSTR reason, CWnd* parent) {
  return show(L"BmStandard.InvalidName", {name, reason}, parent,
              {L"Invalid Name", L"The name " + quoted(name) + L" cannot be used.\n\n" + (reason ? reason : L"")});
}

int CBmStandardTaskDialog::ShowValueOutOfRangeDialog(LPCWSTR text, int minimum, int maximum, CWnd* parent) {
  return show(L"BmStandard.ValueOutOfRange", {std::to_wstring(minimum).c_str(), std::to_wstring(maximum).c_str(), text},
              parent,
              {L"Invalid Value", L"Enter a whole number from " + std::to_wstring(minimum) + L" to " +
                                     std::to_wstring(maximum) + L".\n\n" + quoted(text) + L" is not such a number."});
}
