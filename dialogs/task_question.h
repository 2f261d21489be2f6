// task_question.h - asking with a task dialog of the host's definition file,
// and with a plain message box of the same text when the definition is missing.
#pragma once

#include "brimlo/afx_wnd.h"
#include "brimlo/win_types.h"

/// Shows the host's task dialog key over owner and returns the id of the
/// button chosen. When its definition cannot be loaded, a command-line line
/// says so and a message box of the string-table text fallbackText and the
/// MB_ type boxType asks instead; fellBack is then set and the box's answer
/// (IDOK, IDYES, IDNO, IDCANCEL) returned.
int AskTaskQuestion(CWnd* owner, const wchar_t* key, UINT fallbackText, UINT boxType, bool& fellBack);

/// A message box of the translator's own over owner.
int ShowStratmapMessage(CWnd* owner, const CString& text, UINT boxType);
