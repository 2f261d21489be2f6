// cwnd.cpp - CWnd: permanent and temporary objects of windows, and the
// routing of messages through message maps with reflection.
#include "brimlo/afx_controls.h"
#include "brimlo/afx_gdi.h"
#include "brimlo/afx_message_map.h"
#include "brimlo/afx_wnd.h"
#include "win/dialog_manager.h"
#include "win/messages.h"
#include "win/window.h"

using brimlo::win::from_handle;
using brimlo::win::Window;

// Ties CWnd objects to Window records and routes messages to them. A Window can point to two of
// them: object, set by Attach and not deleted here, and temporary, made on demand by FromHandle
// and owned by the Window. WindowProc passes a message to OnWndMsg, which sends WM_COMMAND and
// WM_NOTIFY to OnCommand and OnNotify and looks up the rest in the message map. Those two offer
// the message to the child's permanent object first. What stays unhandled goes to default_proc,
// which the On... handlers also reach, through Default.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

CWnd::~CWnd() {
  // Clears the link only if it leads to this object. A temporary also carries the handle, and its
  // destruction must not cut off the permanent object. The window itself lives on.
  if (Window* w = from_handle(m_hWnd); w && w->object == this) w->object = nullptr;
}

// Finds attached objects only and creates nothing; null means no window or no permanent object.
// Reflection relies on this, so a control with just a temporary is not offered its own
// notifications.
CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
  Window* w = from_handle(hwnd);
  return w ? w->object : nullptr;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  Window* w = from_handle(hwnd);
  if (!w) return nullptr;
  // A permanent object wins even when a temporary was made earlier, so pointers from before and
  // after an Attach can differ.
  if (w->object) return w->object;
  // Made once and kept, so repeated calls return the same temporary while nothing is attached.
  if (!w->temporary) {
    // Of the control's class, so that casting GetDlgItem's result to it is sound.
    switch (w->kind) {
      case brimlo::win::Kind::button:
      case brimlo::win::Kind::checkbox:
      case brimlo::win::Kind::groupbox:
        w->temporary = std::make_unique<CButton>();
        break;
      case brimlo::win::Kind::edit:
        w->temporary = std::make_unique<CEdit>();
        break;
      case brimlo::win::Kind::combobox:
        w->temporary = std::make_unique<CComboBox>();
        break;
      case brimlo::win::Kind::listview:
        w->temporary = std::make_unique<CListCtrl>();
        break;
      case brimlo::win::Kind::header:
        w->temporary = std::make_unique<CHeaderCtrl>();
        break;
      case brimlo::win::Kind::static_text:
        w->temporary = std::make_unique<CStatic>();
        break;
      case brimlo::win::Kind::tooltip:
        w->temporary = std::make_unique<CToolTipCtrl>();
        break;
      case brimlo::win::Kind::dialog:
        w->temporary = std::make_unique<CWnd>();
        break;
    }
    // Sets the handle directly and not through Attach: w->object stays null, and a permanent
    // object can still be attached later.
    w->temporary->m_hWnd = hwnd;
  }
  // The Window keeps ownership. Callers must not delete the result or hold it longer than the
  // window exists.
  return w->temporary.get();
}

BOOL CWnd::Attach(HWND hwnd) {
  Window* w = from_handle(hwnd);
  // Keeps the link one to one: fails if the window already has an object or this object already
  // has a window. Nothing is changed on failure.
  if (!w || w->object || m_hWnd) return FALSE;
  w->object = this;
  m_hWnd = hwnd;
  return TRUE;
}

HWND CWnd::Detach() {
  HWND h = m_hWnd;
  // The back link must go before m_hWnd is cleared, while the handle can still find the Window.
  // The window is not destroyed, and its handle goes back to the caller.
  if (Window* w = from_handle(h); w && w->object == this) w->object = nullptr;
  m_hWnd = nullptr;
  return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!Attach(hwnd)) return FALSE;
  // Runs after Attach, so an override can already use m_hWnd and send messages to the control.
  PreSubclassWindow();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
  return parent && SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

BOOL CWnd::DestroyWindow() { return ::DestroyWindow(m_hWnd); }

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendMessageW(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::PostMessageW(m_hWnd, message, wParam, lParam);
}
LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
  return ::SendDlgItemMessageW(m_hWnd, id, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // Whether the message was handled decides, not the result: a handler that answers 0 still keeps
  // default processing from running.
  if (!OnWndMsg(message, wParam, lParam, &result)) result = DefWindowProc(message, wParam, lParam);
  return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  LRESULT result = 0;
  BOOL handled = FALSE;
  if (message == WM_COMMAND) {
    handled = OnCommand(wParam, lParam);
    // A command has no result of its own, so the answer is just 1 for handled and 0 for not.
    result = handled ? 1 : 0;
  } else if (message == WM_NOTIFY) {
    handled = OnNotify(wParam, lParam, &result);
  } else {
    brimlo::afx::MsgCall call;
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    // Ordinary messages have no notification code or control id, hence the two zeros.
    handled = DispatchFromMap(message, 0, 0, call);
    result = call.result;
  }
  // Written even when nothing handled the message; WindowProc then replaces it with the default
  // result.
  if (pResult) *pResult = result;
  return handled;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = from_handle(m_hWnd);
  return w ? brimlo::win::default_proc(w, message, wParam, lParam) : 0;
}

LRESULT CWnd::Default() {
  // Replays the message as it arrived, not the arguments of the calling handler. A handler that
  // changes its parameters and then calls Default still gets the processing of the original
  // values.
  const MSG* msg = brimlo::win::current_message();
  return msg ? DefWindowProc(msg->message, msg->wParam, msg->lParam) : 0;
}

// FALSE means the message was not consumed and goes on to normal dispatch; an override returns
// TRUE to swallow it.
BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  brimlo::afx::MsgCall call;
  // The offset keeps a control's entries for its own reflected notifications apart from entries
  // for the same message sent by its children.
  call.message = message + WM_REFLECT_BASE;
  call.wParam = wParam;
  call.lParam = lParam;
  // WM_COMMAND carries the code in the high word of wParam, WM_NOTIFY in the NMHDR, so lParam must
  // point to one in that case. Other messages match with code 0.
  UINT code = message == WM_COMMAND  ? HIWORD(wParam)
              : message == WM_NOTIFY ? reinterpret_cast<NMHDR*>(lParam)->code
                                     : 0;
  BOOL handled = DispatchFromMap(message + WM_REFLECT_BASE, code, 0, call);
  if (pResult) *pResult = call.result;
  return handled;
}

// Splits wParam into id and code: 0x030003E9 is id 1001 with code 0x300, EN_CHANGE. The control
// gets the first chance, then OnCmdMsg of this window.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  UINT code = HIWORD(wParam);
  // Menu and accelerator commands have no control handle and skip reflection.
  if (HWND control = reinterpret_cast<HWND>(lParam)) {
    // Testing against this keeps a window from reflecting a command to itself. If the child
    // handles it, the parent's map is not searched. No result pointer is passed, since OnWndMsg
    // builds the result from the return value.
    if (CWnd* child = FromHandlePermanent(control); child && child != this)
      if (child->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr)) return TRUE;
  }
  return OnCmdMsg(id, static_cast<int>(code), nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  // The sender, id and code are all read from the header, so nothing can be routed without it.
  if (!hdr) return FALSE;
  if (CWnd* child = FromHandlePermanent(hdr->hwndFrom); child && child != this)
    if (child->OnChildNotify(WM_NOTIFY, static_cast<WPARAM>(hdr->idFrom), lParam, pResult)) return TRUE;
  brimlo::afx::MsgCall call;
  call.message = WM_NOTIFY;
  call.wParam = static_cast<WPARAM>(hdr->idFrom);
  call.lParam = lParam;
  // Reached only if the child declined. The map entry has to match both the code and the id of the
  // sender.
  BOOL handled = DispatchFromMap(WM_NOTIFY, hdr->code, static_cast<UINT>(hdr->idFrom), call);
  if (pResult && handled) *pResult = call.result;
  return handled;
}

CWnd* CWnd::GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
void CWnd::GetDlgItem(int id, HWND* phWnd) const {
  if (phWnd) *phWnd = ::GetDlgItem(m_hWnd, id);
}
int CWnd::GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
// Climbs the parent links to the last window; one without a parent returns its own object.
CWnd* CWnd::GetTopLevelParent() const {
  Window* w = from_handle(m_hWnd);
  while (w && w->parent) w = w->parent;
  return FromHandle(brimlo::win::handle_of(w));
}
CWnd* CWnd::GetWindow(UINT relation) const { return FromHandle(::GetWindow(m_hWnd, relation)); }
BOOL CWnd::IsChild(const CWnd* pWnd) const { return pWnd && ::IsChild(m_hWnd, pWnd->m_hWnd); }

CWnd* CWnd::ChildWindowFromPoint(POINT point) const { return FromHandle(::ChildWindowFromPoint(m_hWnd, point)); }
CWnd* CWnd::WindowFromPoint(POINT point) { return FromHandle(::WindowFromPoint(point)); }
CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }
CWnd* CWnd::GetActiveWindow() { return FromHandle(::GetActiveWindow()); }

BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
DWORD CWnd::GetStyle() const { return static_cast<DWORD>(::GetWindowStyle(m_hWnd)); }
DWORD CWnd::GetExStyle() const {
  Window* w = from_handle(m_hWnd);
  return w ? w->ex_style : 0;
}
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  Window* w = from_handle(m_hWnd);
  if (!w) return FALSE;
  DWORD before = w->style;
  // Removes before adding, so a bit given in both ends up set: style 6 with remove 2 and add 3
  // gives 7. The field is written directly, with no message to the window.
  w->style = (w->style & ~remove) | add;
  // TRUE only if the style really changed; asking for bits that are already set returns FALSE.
  return before != w->style;
}

void CWnd::SetWindowText(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text); }
int CWnd::GetWindowText(LPWSTR buffer, int bufferMax) const { return ::GetWindowTextW(m_hWnd, buffer, bufferMax); }
void CWnd::GetWindowText(CString& text) const {
  int length = GetWindowTextLength();
  std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
  int copied = ::GetWindowTextW(m_hWnd, buffer.data(), length + 1);
  // Uses the count actually copied, not the length asked for beforehand.
  text = CString(buffer.c_str(), copied);
}
int CWnd::GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
void CWnd::SetDlgItemText(int id, LPCWSTR text) { ::SetDlgItemTextW(m_hWnd, id, text); }
int CWnd::GetDlgItemText(int id, CString& text) const {
  // Emptied first, so a missing control yields an empty text and a length of 0.
  text.Empty();
  if (CWnd* item = GetDlgItem(id)) item->GetWindowText(text);
  return text.GetLength();
}
int CWnd::GetDlgItemText(int id, LPWSTR buffer, int bufferMax) const {
  return static_cast<int>(::GetDlgItemTextW(m_hWnd, id, buffer, bufferMax));
}
void CWnd::CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
UINT CWnd::IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }
CWnd* CWnd::SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
  Window* dialog = from_handle(m_hWnd);
  if (!dialog) return nullptr;
  // Without pWndCtl the search gets a null start.
  return FromHandle(brimlo::win::handle_of(
      brimlo::win::next_tab_stop(dialog, pWndCtl ? from_handle(pWndCtl->m_hWnd) : nullptr, bPrevious)));
}

void CWnd::GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
void CWnd::GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
void CWnd::ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
void CWnd::ScreenToClient(LPRECT rect) const {
  if (!rect) return;
  POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
  ::ScreenToClient(m_hWnd, &a);
  ::ScreenToClient(m_hWnd, &b);
  *rect = RECT{a.x, a.y, b.x, b.y};
}
void CWnd::ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
void CWnd::ClientToScreen(LPRECT rect) const {
  if (!rect) return;
  POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
  ::ClientToScreen(m_hWnd, &a);
  ::ClientToScreen(m_hWnd, &b);
  *rect = RECT{a.x, a.y, b.x, b.y};
}
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  // Takes edges and passes on a size: (10, 20, 110, 70) becomes 100 by 50 at (10, 20).
  if (rect) ::MoveWindow(m_hWnd, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}
BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  return ::SetWindowPos(m_hWnd, insertAfter ? insertAfter->m_hWnd : nullptr, x, y, cx, cy, flags);
}
void CWnd::CenterWindow(CWnd* alternateOwner) {
  Window* w = from_handle(m_hWnd);
  if (!w) return;
  RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  // Centers on the given window, else on the parent, else on the whole screen set up above.
  HWND owner = alternateOwner ? alternateOwner->m_hWnd : ::GetParent(m_hWnd);
  if (owner) ::GetWindowRect(owner, &area);
  // Half of the space left over: a 400 wide window in an area from 0 to 1920 starts at 760. A
  // window larger than the area gets a start before its edge.
  int x = area.left + (area.right - area.left - w->width()) / 2;
  int y = area.top + (area.bottom - area.top - w->height()) / 2;
  if (w->parent) {
    POINT origin = brimlo::win::client_origin(w->parent);
    // The position so far is in screen coordinates, but a child is placed relative to its parent's
    // client area.
    x -= origin.x, y -= origin.y;
  }
  ::SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
void CWnd::Invalidate(BOOL) {}
BOOL CWnd::InvalidateRect(LPCRECT rect, BOOL erase) { return ::InvalidateRect(m_hWnd, rect, erase); }
void CWnd::UpdateWindow() {}
void CWnd::SetRedraw(BOOL redraw) { SendMessage(WM_SETREDRAW, redraw); }
BOOL CWnd::RedrawWindow(LPCRECT, void*, UINT) { return ::IsWindow(m_hWnd); }

CDC* CWnd::GetDC() {
  // Allocated anew for each call; the caller has to hand it back to ReleaseDC, which deletes it.
  auto* dc = new CDC();
  dc->Attach(::GetDC(m_hWnd));
  return dc;
}
// Takes only a CDC from GetDC. The handle is detached and released before the object is deleted,
// and the pointer is invalid afterwards.
int CWnd::ReleaseDC(CDC* dc) {
  if (!dc) return 0;
  ::ReleaseDC(m_hWnd, dc->Detach());
  delete dc;
  return 1;
}

// This and the handlers below are the fallbacks for overrides: they ignore their arguments and let
// Default process the current message.
int CWnd::OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*) {
  Window* w = from_handle(m_hWnd);
  if (!w) return 0;
  // The id is the key, so setting a running timer again replaces its interval and adds no second
  // one. The callback argument is ignored.
  w->timers[nIDEvent] = nElapse;
  return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
  Window* w = from_handle(m_hWnd);
  // TRUE only if a timer with this id was there to remove.
  return w && w->timers.erase(nIDEvent) > 0;
}
