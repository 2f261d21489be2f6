// check_command.cpp - the CHECKSTANDARDS command: standards files chosen in
// the file dialog, then the check of the drawing's layers.
#include "brimlo/bm_ed.h"
#include "entry/resource_access.h"
#include "standards/check_standards.h"
#include "standards/layer_check.h"

namespace {

// Lets the user pick standards files in the host's dialog, gathers their layers into one set and
// hands that set to the layer check, which prints the report. The dialog's answer is a chain of
// result buffers that is walked once and then released. A cancelled dialog ends the command
// without a message.
constexpr UINT kTitle = 2;
constexpr UINT kNoFileDialog = 18;
constexpr int kSeveralFiles = 4096;

}  // namespace

void CheckStandardsCommand() {
  try {
    CString title = LoadResourceString(kTitle);
    resbuf* files = nullptr;
    const int rc = bmedGetFileNavDialog(title, nullptr, L"dws;dwg;dwt", L"BmStdCheckStandards", kSeveralFiles, &files);
    if (rc == RTERROR) bmutPrintf(L"%s", LoadResourceString(kNoFileDialog).GetString());
    if (rc == RTNORM) {
      CStandardsSet standards;
      bool any = false;
      // A file that cannot be read has its message printed by Add and is passed over; the check
      // runs if at least one other was read. The script function is stricter and gives up at the
      // first such file.
      for (const resbuf* file = files; file; file = file->rbnext)
        if (file->restype == RTSTR && standards.Add(file->resval.rstring)) any = true;
      if (any) (void)CheckDrawingLayers(standards);
    }
    bmutRelRb(files);
  } catch (...) {
    bmrx_abort(L"\nCHECKSTANDARDS ended by an unexpected error.\n");
  }
}
