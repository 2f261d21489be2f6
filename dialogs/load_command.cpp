// load_command.cpp - Load: the user chooses standards, template or drawing
// files; each is loaded in turn and what it added is shown before the next.
#include "brimlo/afx_win.h"
#include "brimlo/bm_ed.h"
#include "brimlo/resbuf.h"
#include "dialogs/stratmap.h"
#include "entry/resource_access.h"

namespace {

constexpr UINT kLoadTitle = 33;
constexpr int kSeveralFiles = 4096;
constexpr std::size_t kPathChars = 260;

/// Standards files are offered only where the host's standards module is;
/// mapping tables always.
const wchar_t* LoadFilter() {
  wchar_t found[kPathChars];
  return bmedFindFile(L"BmStd.bmx", found, kPathChars) == RTNORM ? L"dwg;dws;dwt;csv" : L"dwg;dwt;csv";
}

}  // namespace

void CStratmap::OnLoad() {
  CString title = LoadResourceString(kLoadTitle);
  resbuf* files = nullptr;
  int rc = bmedGetFileNavDialog(title, nullptr, LoadFilter(), L"BmStratmapFindFile", kSeveralFiles, &files);
  if (rc == RTNORM && files && files->restype == RTSTR) {
    CWaitCursor wait;
    for (resbuf* file = files; file; file = file->rbnext) {
      if (file->restype != RTSTR) continue;
      m_standardsFile = file->resval.rstring;
      CObList mapped(10);
      bool loaded = LoadStandardsFile(m_standardsFile, mapped);
      for (POSITION pos = mapped.GetHeadPosition(); pos;)
        SetMappingRow(m_listMap.GetItemCount(), static_cast<CLyrRcd*>(mapped.GetNext(pos)), false);
      if (loaded) {
        FillToList();
        if (!mapped.IsEmpty()) FillFromList(false);
      }
    }
  }
  if (files) bmutRelRb(files);
  UpdateControls();
}
