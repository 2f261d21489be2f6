// display_calls.cpp - what the editor passes on to the user interface: display
// updates, the file dialog and help. Without a user interface they do
// nothing or fail with RTERROR.
#include <filesystem>
#include <system_error>

#include "brimlo/bm_ed.h"
#include "brimlo/win_messages.h"
#include "editor/host_services.h"
#include "editor/ui_driver.h"
#include "support/text.h"

using brimlo::editor::host_ui;
using brimlo::editor::UiDriver;

namespace {

/// The file dialog's flag for a file to be written.
constexpr int kWriteFile = 1;

}  // namespace

void bmedUpdateDisplay() {
  if (UiDriver* ui = host_ui()) ui->update_display();
}

Brim::ErrorStatus applyCurDwgLayerTableChanges() {
  brimlo::editor::HostServices* s = brimlo::editor::host_services();
  if (!s || !s->current()) return Brim::eNoDatabase;
  bmedUpdateDisplay();
  return Brim::eOk;
}

int bmedGetFileNavDialog(const wchar_t* title, const wchar_t* defaultName, const wchar_t* extensions,
                         const wchar_t* dialogName, int flags, resbuf** result) {
  if (result) *result = nullptr;
  UiDriver* ui = host_ui();
  if (!result || !ui) return RTERROR;
  std::vector<std::wstring> chosen;
  // A file to write that exists already is replaced only when the user says
  // so; No asks for another file, as desktop save dialogs do.
  for (;;) {
    chosen.clear();
    int rc = ui->file_nav_dialog(title ? title : L"", defaultName ? defaultName : L"", extensions ? extensions : L"",
                                 dialogName ? dialogName : L"", flags, chosen);
    if (rc != RTNORM) return rc;
    std::error_code ec;
    if (!(flags & kWriteFile) || chosen.empty() || !std::filesystem::exists(brimlo::text::narrow(chosen.front()), ec))
      break;
    int answer = ui->confirm_replace(chosen.front());
    if (answer == IDYES) break;
    if (answer != IDNO) return RTCAN;
  }
  resbuf** tail = result;
  for (const std::wstring& path : chosen) {
    *tail = bmutBuildStringRb(RTSTR, path.c_str());
    if (!*tail) break;
    tail = &(*tail)->rbnext;
  }
  return *result ? RTNORM : RTCAN;
}

int bmedHelp(const wchar_t* helpFile, const wchar_t* topic, int command) {
  UiDriver* ui = host_ui();
  if (!ui) return RTERROR;
  return ui->help(helpFile ? helpFile : L"", topic ? topic : L"", command);
}
