// dialog_help.cpp - tool tips, context help and help topics of the dialogs.
#include "dialogs/dialog_help.h"

#include <cwchar>

#include "brimlo/bm_ed.h"
#include "entry/resource_access.h"

namespace {

constexpr UINT kContextHelpPrefix = 7;
// Counts the terminator, so a topic keeps at most 259 characters.
constexpr std::size_t kTopicChars = 260;

}  // namespace

void UseStratmapContextHelp(CKvUiBaseDialog& dialog) {
  CString prefix = LoadResourceString(kContextHelpPrefix);
  dialog.SetContextHelpPrefix(prefix);
  dialog.SetContextHelpFileName(BM_DIALOG_TOOL_TIPS_FILE);
  dialog.SetUseTips(kKvUiTipsFull);
}

int ShowStratmapHelp(UINT topicId) {
  wchar_t topic[kTopicChars];
  CString text = LoadResourceString(topicId);
  // wcsncpy writes no terminator when the text fills the count, so a longer topic is cut at 259
  // characters and the next line ends it.
  std::wcsncpy(topic, text, kTopicChars - 1);
  topic[kTopicChars - 1] = L'\0';
  return bmedHelp(nullptr, topic, 0);
}
