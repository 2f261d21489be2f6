// check_function.cpp - (CHECKSTANDARDS "office.dws" ...): the check of the
// drawing's layers against the standards files named, found as the host
// finds files; the answer lists the layers that are not standard.
#include "brimlo/bm_ed.h"
#include "brimlo/bm_ed_script.h"
#include "entry/resource_access.h"
#include "standards/check_standards.h"
#include "standards/layer_check.h"

namespace {

constexpr UINT kNotFound = 16;
constexpr UINT kNoFiles = 17;

/// A chain of one list of strings, for the answer; the caller releases it.
resbuf* NameList(const std::vector<CString>& names) {
  resbuf* head = bmutNewRb(RTLB);
  resbuf* tail = head;
  for (const CString& name : names) {
    if (!tail) break;
    tail->rbnext = bmutNewRb(RTSTR);
    tail = tail->rbnext;
    if (tail) (void)bmutNewString(name, tail->resval.rstring);
  }
  if (tail) tail->rbnext = bmutNewRb(RTLE);
  return head;
}

}  // namespace

int CheckStandardsFunction() {
  try {
    const resbuf* args = bmedGetArgs();
    if (!args) {
      bmutPrintf(L"%s", LoadResourceString(kNoFiles).GetString());
      return RSERR;
    }
    CStandardsSet standards;
    for (const resbuf* arg = args; arg; arg = arg->rbnext) {
      wchar_t found[MAX_PATH];
      if (arg->restype != RTSTR || bmedFindFile(arg->resval.rstring, found, MAX_PATH) != RTNORM) {
        CString line;
        line.Format(LoadResourceString(kNotFound).GetString(), arg->restype == RTSTR ? arg->resval.rstring : L"?");
        bmutPrintf(L"%s", line.GetString());
        return RSERR;
      }
      // Every file must be read: a check against part of the standards would mislead.
      if (!standards.Add(found)) return RSERR;
    }
    const std::vector<CString> nonStandard = CheckDrawingLayers(standards);
    if (nonStandard.empty()) {
      bmedRetNil();
      return RSRSLT;
    }
    resbuf* list = NameList(nonStandard);
    bmedRetVal(list);
    bmutRelRb(list);
    return RSRSLT;
  } catch (...) {
    return RSERR;
  }
}
