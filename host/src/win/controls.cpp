// controls.cpp - CStatic, CButton, CEdit, CComboBox, CHeaderCtrl and
// CToolTipCtrl: messages to their windows.
#include <string>

#include "brimlo/afx_controls.h"
#include "win/messages.h"
#include "win/window.h"

using brimlo::win::from_handle;
using brimlo::win::Window;

// Wraps Win32 control messages in typed methods: a call casts its arguments to WPARAM and LPARAM,
// sends them through SendMessage to the control's own window and casts the LRESULT back. The state
// of those controls therefore lives in the window, not in these objects. The tooltip class works
// differently: its methods look up the Window behind m_hWnd and read or change its tips record
// directly, keyed by the handle of the tool. A tooltip needs Create, or another way of getting a
// handle, before its methods have any effect.
HICON CStatic::SetIcon(HICON icon) {
  return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
}
HICON CStatic::GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }

int CButton::GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
void CButton::SetCheck(int nCheck) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck)); }
UINT CButton::GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
// The button type sits in the low byte of the style and the WS_ bits above it: 0x50010003 gives 3,
// BS_AUTOCHECKBOX.
UINT CButton::GetButtonStyle() const { return GetStyle() & 0xFF; }
void CButton::SetButtonStyle(UINT nStyle, BOOL bRedraw) { SendMessage(BM_SETSTYLE, nStyle, bRedraw); }

void CEdit::SetLimitText(UINT nMax) { SendMessage(EM_LIMITTEXT, nMax); }
UINT CEdit::GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
void CEdit::SetSel(int nStartChar, int nEndChar, BOOL) {
  // The step through INT_PTR sign-extends a start of -1 to the full width of WPARAM. The unnamed
  // third argument has no effect here.
  SendMessage(EM_SETSEL, static_cast<WPARAM>(static_cast<INT_PTR>(nStartChar)), nEndChar);
}
void CEdit::SetSel(DWORD dwSelection, BOOL bNoScroll) {
  // The low word is the start and the high word the end. The casts to short keep 0xFFFF as -1, so
  // 0xFFFF0000 becomes (0, -1), the whole text; real positions must stay within 32767.
  SetSel(static_cast<short>(LOWORD(dwSelection)), static_cast<short>(HIWORD(dwSelection)), bNoScroll);
}
void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
  DWORD start = 0, end = 0;
  // Passing pointers returns both ends as full 32-bit values, where the overload without arguments
  // packs them into 16 bits each.
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  nStartChar = static_cast<int>(start);
  nEndChar = static_cast<int>(end);
}
DWORD CEdit::GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
void CEdit::ReplaceSel(LPCWSTR lpszNewText, BOOL bCanUndo) {
  SendMessage(EM_REPLACESEL, bCanUndo, reinterpret_cast<LPARAM>(lpszNewText));
}
BOOL CEdit::SetReadOnly(BOOL bReadOnly) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, bReadOnly)); }
BOOL CEdit::GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
void CEdit::SetModify(BOOL bModified) { SendMessage(EM_SETMODIFY, bModified); }

int CComboBox::AddString(LPCWSTR s) {
  return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s)));
}
int CComboBox::InsertString(int nIndex, LPCWSTR s) {
  return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(s)));
}
int CComboBox::DeleteString(UINT nIndex) { return static_cast<int>(SendMessage(CB_DELETESTRING, nIndex)); }
void CComboBox::ResetContent() { SendMessage(CB_RESETCONTENT); }
int CComboBox::GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
int CComboBox::SetCurSel(int nSelect) {
  // An nSelect of -1 widens to all bits set, the value that clears the selection.
  return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(nSelect)));
}
// The message carries no buffer size, so lpszText must have room for GetLBTextLen(nIndex) + 1
// characters.
int CComboBox::GetLBText(int nIndex, LPWSTR lpszText) const {
  return static_cast<int>(SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(lpszText)));
}
void CComboBox::GetLBText(int nIndex, CString& rString) const {
  int length = GetLBTextLen(nIndex);
  // CB_ERR is -1 and must be caught before the sizes are computed: it would give a buffer of 0
  // characters and a negative length for the CString.
  if (length == CB_ERR) {
    rString.Empty();
    return;
  }
  // One more than the length, for the terminator: a 5-character entry needs 6.
  std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
  GetLBText(nIndex, buffer.data());
  rString = CString(buffer.c_str(), length);
}
int CComboBox::GetLBTextLen(int nIndex) const {
  return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(nIndex)));
}
DWORD_PTR CComboBox::GetItemData(int nIndex) const {
  return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(nIndex)));
}
int CComboBox::SetItemData(int nIndex, DWORD_PTR dwItemData) {
  return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(nIndex), static_cast<LPARAM>(dwItemData)));
}
int CComboBox::FindString(int nStartAfter, LPCWSTR s) const {
  // A start of -1 searches from the first entry; a failed search comes back as CB_ERR.
  return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(s)));
}
int CComboBox::FindStringExact(int nIndexStart, LPCWSTR s) const {
  return static_cast<int>(
      SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(nIndexStart), reinterpret_cast<LPARAM>(s)));
}
int CComboBox::SelectString(int nStartAfter, LPCWSTR s) {
  return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(nStartAfter), reinterpret_cast<LPARAM>(s)));
}
BOOL CComboBox::LimitText(int nMaxChars) {
  return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(nMaxChars)));
}
DWORD CComboBox::GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
BOOL CComboBox::SetEditSel(int nStartChar, int nEndChar) {
  return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(nStartChar, nEndChar)));
}
void CComboBox::ShowDropDown(BOOL bShowIt) { SendMessage(CB_SHOWDROPDOWN, bShowIt); }
BOOL CComboBox::GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }

int CHeaderCtrl::GetItemCount() const { return static_cast<int>(SendMessage(HDM_GETITEMCOUNT)); }

namespace {

// Gives null when the handle has no Window, so callers test the result before using it.
Window* tips_of(const CToolTipCtrl* tips) { return from_handle(tips->m_hWnd); }

}  // namespace

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) {
  Window* parent = pParentWnd ? from_handle(pParentWnd->m_hWnd) : nullptr;
  // One object holds one tooltip window: a second Create fails and leaves the first in place.
  if (!parent || m_hWnd) return FALSE;
  Window* w = brimlo::win::create_window(brimlo::win::Kind::tooltip, parent, 0, L"", WS_CHILD | dwStyle, RECT{});
  // Attach stores the handle in m_hWnd and makes this the window's permanent object.
  return Attach(w->handle());
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCWSTR lpszText, LPCRECT, UINT_PTR) {
  Window* w = tips_of(this);
  if (!w || !pWnd) return FALSE;
  // LPSTR_TEXTCALLBACKW is a marker, not a pointer to text, so it has to be ruled out before a
  // string is built from it. Adding the same window again replaces its text.
  w->tips.tools[pWnd->m_hWnd] = lpszText && lpszText != LPSTR_TEXTCALLBACKW ? lpszText : L"";
  return TRUE;
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR) {
  if (Window* w = tips_of(this); w && pWnd) w->tips.tools.erase(pWnd->m_hWnd);
}

void CToolTipCtrl::UpdateTipText(LPCWSTR lpszText, CWnd* pWnd, UINT_PTR) {
  // Indexing adds an entry when the window was not a tool yet, so this can raise the tool count.
  if (Window* w = tips_of(this); w && pWnd) w->tips.tools[pWnd->m_hWnd] = lpszText ? lpszText : L"";
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR) const {
  str.Empty();
  Window* w = tips_of(this);
  if (!w || !pWnd) return;
  // Uses find because indexing would add an empty entry for an unknown window; str then stays
  // empty.
  if (auto it = w->tips.tools.find(pWnd->m_hWnd); it != w->tips.tools.end()) str = it->second.c_str();
}

void CToolTipCtrl::Activate(BOOL bActivate) {
  if (Window* w = tips_of(this)) w->tips.active = bActivate != FALSE;
}

void CToolTipCtrl::RelayEvent(LPMSG) {}
void CToolTipCtrl::SetMaxTipWidth(int) {}

int CToolTipCtrl::GetToolCount() const {
  Window* w = tips_of(this);
  return w ? static_cast<int>(w->tips.tools.size()) : 0;
}
