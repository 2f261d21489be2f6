// display_calls.cpp - what the editor passes on to the user interface: display
// updates, the file dialog and help. Without a user interface they do
// nothing or fail with RTERROR.
#include "brimlo/bm_ed.h"
#include "editor/session.h"

using brimlo::editor::Session;

void bmedUpdateDisplay() {
  if (Session* s = Session::active(); s && s->ui()) s->ui()->update_display();
}

Brim::ErrorStatus applyCurDwgLayerTableChanges() {
  Session* s = Session::active();
  if (!s || !s->current()) return Brim::eNoDatabase;
  bmedUpdateDisplay();
  return Brim::eOk;
}

int bmedGetFileNavDialog(const wchar_t* title, const wchar_t* defaultName, const wchar_t* extensions,
                         const wchar_t* dialogName, int flags, resbuf** result) {
  if (result) *result = nullptr;
  Session* s = Session::active();
  if (!result || !s || !s->ui()) return RTERROR;
  std::vector<std::wstring> chosen;
  int rc = s->ui()->file_nav_dialog(title ? title : L"", defaultName ? defaultName : L"", extensions ? extensions : L"",
                                    dialogName ? dialogName : L"", flags, chosen);
  if (rc != RTNORM) return rc;
  resbuf** tail = result;
  for (const std::wstring& path : chosen) {
    *tail = bmutBuildStringRb(RTSTR, path.c_str());
    if (!*tail) break;
    tail = &(*tail)->rbnext;
  }
  return *result ? RTNORM : RTCAN;
}

int bmedHelp(const wchar_t* helpFile, const wchar_t* topic, int command) {
  Session* s = Session::active();
  if (!s || !s->ui()) return RTERROR;
  return s->ui()->help(helpFile ? helpFile : L"", topic ? topic : L"", command);
}
