// undo_echo_guard.cpp - the echo and undo bracket around a scripted operation.
#include "brimlo/bm_ed.h"
#include "brimlo/resbuf.h"
#include "entry/utility.h"

namespace {

void SetEcho(int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  (void)bmedSetVar(L"CMDECHO", &rb);
}

}  // namespace

void CUndoEchoGuard::Begin() {
  m_savedEcho = GetIntSysVar(L"CMDECHO", -1);
  SetEcho(0);
  // An unreadable UNDOCTL counts as undo enabled.
  if (GetIntSysVar(L"UNDOCTL", 1) != 0) {
    (void)bmedCommandS(RTSTR, L"_.UNDO", RTSTR, L"_BE", RTNONE);
    m_undoBegun = 1;
  }
  m_begun = true;
}

void CUndoEchoGuard::End() {
  if (!m_begun) return;
  m_begun = false;
  if (m_undoBegun) {
    (void)bmedCommandS(RTSTR, L"_.UNDO", RTSTR, L"_EN", RTNONE);
    m_undoBegun = 0;
  }
  if (m_savedEcho != 0) SetEcho(m_savedEcho);
}
