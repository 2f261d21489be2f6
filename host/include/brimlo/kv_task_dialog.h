// kv_task_dialog.h - task dialogs of the host's dialog library: texts and
// buttons defined in the host's task-dialog file, shown modally, answered
// with the id of the chosen button.
#pragma once

#include <memory>

#include "brimlo/afx_collections.h"
#include "brimlo/afx_string.h"
#include "brimlo/win_types.h"

class CWnd;

namespace brimlo::uilib {
struct TaskDefinition;
}

class KvTaskDialog {
 public:
  KvTaskDialog();
  ~KvTaskDialog();
  KvTaskDialog(const KvTaskDialog&) = delete;
  KvTaskDialog& operator=(const KvTaskDialog&) = delete;

  /// Loads definition key from a task-dialog file named as a component
  /// ("/BmTaskDialogs;component/TaskDialogs.xaml"); the values, in order,
  /// replace "{0}", "{1}" ... in its texts. FALSE, with nothing loaded, when
  /// the file cannot be read or does not define the key.
  BOOL LoadFromFile(LPCWSTR fileName, LPCWSTR key, const CStringList* values = nullptr);
  BOOL IsLoaded() const;
  /// Why the last LoadFromFile failed; empty after a success.
  const CString& GetLoadError() const { return loadError_; }

  /// Shows the loaded dialog modally over owner and returns the id of the
  /// button chosen: IDCANCEL when it was closed without a choice, -1 when
  /// nothing is loaded.
  int ShowDialog(CWnd* owner = nullptr);

  // What is loaded (empty or 0 when nothing is).
  CString GetKey() const;
  CString GetCaption() const;
  CString GetMainInstruction() const;
  CString GetContent() const;
  int GetButtonCount() const;
  int GetButtonId(int index) const;
  CString GetButtonText(int index) const;
  int GetDefaultButton() const;

 private:
  std::unique_ptr<brimlo::uilib::TaskDefinition> definition_;
  CString loadError_;
};

/// The host's standard task dialogs.
class CBmStandardTaskDialog {
 public:
  /// A name that is already in use: message as the headline, the name in the
  /// text. Returns what ShowDialog returns.
  static int ShowDuplicateNameErrorDialog(LPCWSTR message, LPCWSTR name, CWnd* parent = nullptr);
  /// A name that cannot be used, with the reason.
  static int ShowInvalidNameErrorDialog(LPCWSTR name, LPCWSTR reason, CWnd* parent = nullptr);
  /// A value outside a numeric range.
  static int ShowValueOutOfRangeDialog(LPCWSTR text, int minimum, int maximum, CWnd* parent = nullptr);
};

/// The host's task-dialog file.
#define BM_TASK_DIALOGS_FILE L"/BmTaskDialogs;component/TaskDialogs.xaml"
