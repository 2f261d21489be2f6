// wait_cursor.cpp - cursors and the wait cursor, counted so that they nest.
#include "brimlo/afx_cmd_target.h"
#include "brimlo/afx_gdi.h"
#include "brimlo/win_user.h"
#include "editor/host_services.h"
#include "editor/ui_driver.h"

namespace {

// Keeps one current cursor and one wait count for the whole program. CWaitCursor objects and the
// CCmdTarget calls raise and lower the same count, so both kinds can nest in each other, and the
// arrow returns when the count falls back to zero. The cursor changes only in SetCursor, which
// tells the user interface just when the wait cursor appears or goes.
int wait_depth = 0;
struct Cursor {};
Cursor arrow_cursor, wait_cursor_shape;
HCURSOR current = reinterpret_cast<HCURSOR>(&arrow_cursor);

}  // namespace

HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name) {
  if (instance) return nullptr;
  if (name == IDC_ARROW) return reinterpret_cast<HCURSOR>(&arrow_cursor);
  if (name == IDC_WAIT) return reinterpret_cast<HCURSOR>(&wait_cursor_shape);
  return nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = current;
  current = cursor;
  HCURSOR wait = reinterpret_cast<HCURSOR>(&wait_cursor_shape);
  // The user interface shows the wait cursor while the thread is busy and cannot draw.
  if ((old == wait) != (cursor == wait))
    if (auto* ui = brimlo::editor::host_ui()) ui->set_busy(cursor == wait);
  return old;
}

HCURSOR GetCursor() { return current; }

CWaitCursor::CWaitCursor() {
  ++wait_depth;
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

CWaitCursor::~CWaitCursor() {
  // An EndWaitCursor call may already have brought the count to 0; the reset then keeps it from
  // staying at -1.
  if (--wait_depth <= 0) {
    wait_depth = 0;
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  }
}

void CWaitCursor::Restore() {
  if (wait_depth > 0) SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

int BmWaitCursorDepth() { return wait_depth; }

void CCmdTarget::BeginWaitCursor() {
  ++wait_depth;
  SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}

void CCmdTarget::EndWaitCursor() {
  // At 0 the first test stops the decrement, so an unmatched call changes nothing.
  if (wait_depth > 0 && --wait_depth == 0) SetCursor(LoadCursorW(nullptr, IDC_ARROW));
}

void CCmdTarget::RestoreWaitCursor() {
  if (wait_depth > 0) SetCursor(LoadCursorW(nullptr, IDC_WAIT));
}
