// check_status.cpp - the internal-error check: a host status that must not
// fail goes to the host's fatal-error report.
#include "brimlo/bm_ed.h"
#include "entry/utility.h"

void CheckStatus(Brim::ErrorStatus es) {
  // Every report names this one check, so file and line are fixed.
  if (es != Brim::eOk) bmrx_abort(L"!%s@%d: %s", L"Utility", 73, brimErrorStatusText(es));
}
