// task_question.cpp - task dialogs with a message box to fall back on.
#include "dialogs/task_question.h"

#include "brimlo/bm_ed.h"
#include "brimlo/bm_ui.h"
#include "brimlo/win_user.h"
#include "entry/resource_access.h"

namespace {

constexpr UINT kMessageCaption = 53;
// Used as a printf format with two arguments, the dialog's key and then the load error, so the
// text must keep that order.
constexpr UINT kTaskNotLoaded = 52;

}  // namespace

int ShowStratmapMessage(CWnd* owner, const CString& text, UINT boxType) {
  return MessageBoxW(owner ? owner->GetSafeHwnd() : nullptr, text, LoadResourceString(kMessageCaption), boxType);
}

int AskTaskQuestion(CWnd* owner, const wchar_t* key, UINT fallbackText, UINT boxType, bool& fellBack) {
  // Cleared before the early return, whatever the caller passed in: AskAboutUnsavedMappings uses
  // it to decide whether IDYES and IDNO need translating.
  fellBack = false;
  KvTaskDialog task;
  if (task.LoadFromFile(BM_TASK_DIALOGS_FILE, key)) return task.ShowDialog(owner);
  fellBack = true;
  bmutPrintf(LoadResourceString(kTaskNotLoaded), key, task.GetLoadError().GetString());
  return ShowStratmapMessage(owner, LoadResourceString(fallbackText), boxType);
}
