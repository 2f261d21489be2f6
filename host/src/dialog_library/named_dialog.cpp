// named_dialog.cpp - CKvUiDialog: dialog data, column widths and resizing.
#include <algorithm>

#include "brimlo/afx_controls.h"
#include "brimlo/kv_ui_dialog.h"
#include "brimlo/win_display.h"
#include "dialog_library/dialog_store.h"
#include "dialog_library/resize_rules.h"
#include "win/window.h"

namespace {

// Connects a dialog window to its stored data and to the resize rules. Values and column widths go
// to the dialog store under dialogName_, so the name has to be set before they are read or saved.
// SetControlProperty records the original layout along with each rule, and every later size
// message makes ApplyLayout place the controls afresh from that record.
brimlo::uilib::Box to_box(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

int column_count(CListCtrl* list) {
  CHeaderCtrl* header = list->GetHeaderCtrl();
  return header ? header->GetItemCount() : 0;
}

}  // namespace

// clang-format off
BEGIN_MESSAGE_MAP(CKvUiDialog, CKvUiBaseDialog)
  ON_WM_SIZE()
  ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()
// clang-format on

CKvUiDialog::CKvUiDialog(UINT nIDTemplate, CWnd* pParentWnd, HINSTANCE hInstResource)
    : CKvUiBaseDialog(nIDTemplate, pParentWnd, hInstResource) {}

CKvUiDialog::~CKvUiDialog() = default;

void CKvUiDialog::SetDialogName(LPCWSTR name) {
  dialogName_ = name;
  // Covers a name given while the window exists; OnInitDialog publishes one that was set earlier.
  PublishName();
}

BOOL CKvUiDialog::OnInitDialog() {
  // A dialog run again registers its layout again.
  rules_.clear();
  // Rules have to be registered after this point, since those added earlier are dropped.
  // Rectangles left from a previous run would otherwise be taken as the original layout, because
  // SetControlProperty does not replace an existing entry.
  originals_.clear();
  hasOriginal_ = false;
  PublishName();
  return CKvUiBaseDialog::OnInitDialog();
}

// The window system knows the dialog by its name, for the drivers.
void CKvUiDialog::PublishName() {
  if (brimlo::win::Window* w = brimlo::win::from_handle(m_hWnd)) w->dialog.name = dialogName_.GetString();
}

BOOL CKvUiDialog::GetDialogData(LPCWSTR valueName, DWORD& value) const {
  std::uint32_t stored = 0;
  if (!valueName || !brimlo::uilib::read_dialog_value(dialogName_.GetString(), valueName, stored)) return FALSE;
  value = stored;
  return TRUE;
}

BOOL CKvUiDialog::SetDialogData(LPCWSTR valueName, DWORD value) {
  return valueName && brimlo::uilib::write_dialog_value(dialogName_.GetString(), valueName, value);
}

BOOL CKvUiDialog::GetColumnSizes(int listId) {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(listId));
  brimlo::uilib::ColumnWidths stored;
  if (!list || !brimlo::uilib::read_column_widths(dialogName_.GetString(), listId, stored)) return FALSE;
  std::vector<int> widths = stored.at_scale(BmWinDisplayScale());
  // The list may have gained or lost columns since the save. With five stored widths and three
  // columns, the first three are applied; columns beyond the stored ones keep their width.
  int count = std::min(column_count(list), static_cast<int>(widths.size()));
  for (int i = 0; i < count; ++i) list->SetColumnWidth(i, widths[i]);
  return TRUE;
}

BOOL CKvUiDialog::SaveColumnSizes(int listId) {
  auto* list = static_cast<CListCtrl*>(GetDlgItem(listId));
  if (!list) return FALSE;
  brimlo::uilib::ColumnWidths columns;
  // The scale is saved with the pixels so that GetColumnSizes can convert them on a display with
  // another scale.
  columns.scale = BmWinDisplayScale();
  for (int i = 0, n = column_count(list); i < n; ++i) columns.widths.push_back(list->GetColumnWidth(i));
  return brimlo::uilib::write_column_widths(dialogName_.GetString(), listId, columns);
}

void CKvUiDialog::SetControlProperty(int controlId, DWORD flags, int percent) {
  CWnd* control = GetDlgItem(controlId);
  if (!control) return;
  // The first rule fixes the reference size for all of them, so rules belong before any resizing
  // of the dialog.
  if (!hasOriginal_) {
    RECT client;
    GetClientRect(&client);
    originalSize_ = {client.right - client.left, client.bottom - client.top};
    hasOriginal_ = true;
  }
  // A control with several rules keeps the rectangle from its first one. It is held in client
  // coordinates, as MoveWindow expects for a child window.
  if (!originals_.count(controlId)) {
    RECT r;
    control->GetWindowRect(&r);
    ScreenToClient(&r);
    originals_[controlId] = r;
  }
  rules_.push_back({controlId, flags, percent});
}

void CKvUiDialog::OnSize(UINT nType, int cx, int cy) {
  CKvUiBaseDialog::OnSize(nType, cx, cy);
  ApplyLayout();
}

void CKvUiDialog::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
  CKvUiBaseDialog::OnGetMinMaxInfo(lpMMI);
  if (hasOriginal_ && lpMMI) {
    lpMMI->ptMinTrackSize.x = std::max(lpMMI->ptMinTrackSize.x, originalSize_.cx);
    lpMMI->ptMinTrackSize.y = std::max(lpMMI->ptMinTrackSize.y, originalSize_.cy);
  }
}

void CKvUiDialog::ApplyLayout() {
  // Size messages can arrive before any rule is registered; there is no reference size to compare
  // with then.
  if (!hasOriginal_ || !m_hWnd) return;
  RECT client;
  GetClientRect(&client);
  // A client area that was 400 wide and is now 500 gives dx = 100, of which a 50 percent rule
  // takes 50. Negative growth is treated as zero by place_control.
  int dx = client.right - client.left - originalSize_.cx;
  int dy = client.bottom - client.top - originalSize_.cy;
  std::vector<brimlo::uilib::ResizeRule> rules;
  for (const Rule& r : rules_) rules.push_back({r.control, static_cast<unsigned>(r.flags), r.percent});
  // Goes by control rather than by rule, so a control with several rules is moved once, to their
  // combined result.
  for (const auto& [id, original] : originals_) {
    CWnd* control = GetDlgItem(id);
    if (!control) continue;
    brimlo::uilib::Box b = brimlo::uilib::place_control(to_box(original), rules, id, dx, dy);
    control->MoveWindow(b.left, b.top, b.right - b.left, b.bottom - b.top, TRUE);
  }
}
