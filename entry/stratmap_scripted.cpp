// stratmap_scripted.cpp - NOVI-STRATMAP: arguments of the scripted translation.
#include "brimlo/bm_ed.h"
#include "brimlo/bm_ed_script.h"
#include "entry/resource_access.h"
#include "entry/script_functions.h"

namespace {

constexpr int kDefaultFlags = 15;
constexpr int kMaxFlags = 31;

/// Checks the arguments: a file name found along the search path and flags
/// 0 to 31 (15 when absent or not a short integer). Prints the message of
/// the first fault and answers false.
bool ReadArguments(wchar_t (&found)[MAX_PATH], int& flags) {
  const resbuf* args = bmedGetArgs();
  CString fileName;
  if (args && args->restype == RTSTR) {
    fileName = args->resval.rstring;
    args = args->rbnext;
  }
  if (fileName.IsEmpty()) {
    bmutPrintf(LoadResourceString(38));
    return false;
  }
  if (bmedFindFile(fileName, found, MAX_PATH) != RTNORM) {
    bmutPrintf(LoadResourceString(24));
    return false;
  }
  flags = kDefaultFlags;
  if (args && args->restype == RTSHORT) {
    if (args->resval.rint < 0 || args->resval.rint > kMaxFlags) {
      bmutPrintf(LoadResourceString(39));
      return false;
    }
    flags = args->resval.rint;
  }
  return true;
}

}  // namespace

int StratmapScripted() {
  try {
    wchar_t found[MAX_PATH];
    int flags = 0;
    if (!ReadArguments(found, flags)) return RSERR;
    // Nothing is mapped yet: the translation engine is not part of this build.
    bmedRetNil();
    return RSRSLT;
  } catch (...) {
    return RSERR;
  }
}
