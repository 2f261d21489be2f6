// afx_message_map.h - message-map entries for window messages (ON_WM_...).
// Each names the handler that CWnd declares; the dialog redeclares it.
#pragma once

#include "brimlo/afx_wnd.h"

namespace brimlo::afx {

// The handler is a template argument, so each one gets its own plain function, and all of these
// share one signature that a message-map entry can point to. The static_cast checks nothing at run
// time, so t must really be an object of the handler's class.
template <auto F>
BOOL thunk_create(CCmdTarget* t, MsgCall& c) {
  // The handler's int becomes the message result; by Windows convention, -1 from WM_CREATE refuses
  // the window. The TRUE returned below does not depend on it.
  c.result = (static_cast<ClassOf<F>*>(t)->*F)(reinterpret_cast<LPCREATESTRUCT>(c.lParam));
  return TRUE;
}
// WM_CONTEXTMENU carries screen coordinates, and (-1, -1) when the menu was asked for from the
// keyboard.
template <auto F>
BOOL thunk_context_menu(CCmdTarget* t, MsgCall& c) {
  (static_cast<ClassOf<F>*>(t)->*F)(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam)), CPoint(c.lParam));
  return TRUE;
}
// The client width is in the low word and the height in the high word: lParam 0x00C80140 gives cx
// 320 and cy 200.
template <auto F>
BOOL thunk_size(CCmdTarget* t, MsgCall& c) {
  (static_cast<ClassOf<F>*>(t)->*F)(static_cast<UINT>(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam));
  return TRUE;
}
template <auto F>
BOOL thunk_sizing(CCmdTarget* t, MsgCall& c) {
  (static_cast<ClassOf<F>*>(t)->*F)(static_cast<UINT>(c.wParam), reinterpret_cast<LPRECT>(c.lParam));
  // OnSizing returns void and edits the rectangle in place, so the TRUE that Windows expects for
  // WM_SIZING is set here.
  c.result = TRUE;
  return TRUE;
}
// The handler answers by writing into the structure behind lParam; c.result is left as it was.
template <auto F>
BOOL thunk_minmax(CCmdTarget* t, MsgCall& c) {
  (static_cast<ClassOf<F>*>(t)->*F)(reinterpret_cast<MINMAXINFO*>(c.lParam));
  return TRUE;
}
// Serves both focus messages: the window is the one losing focus for WM_SETFOCUS and the one
// gaining it for WM_KILLFOCUS. It may be null, which FromHandle passes on as null.
template <auto F>
BOOL thunk_focus(CCmdTarget* t, MsgCall& c) {
  (static_cast<ClassOf<F>*>(t)->*F)(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam)));
  return TRUE;
}
// lParam 0x001E0001 gives a repeat count of 1 and flags 0x1E. For WM_CHAR, wParam is a character
// code, not a virtual key.
template <auto F>
BOOL thunk_key(CCmdTarget* t, MsgCall& c) {
  (static_cast<ClassOf<F>*>(t)->*F)(static_cast<UINT>(c.wParam), LOWORD(c.lParam), HIWORD(c.lParam));
  return TRUE;
}
template <auto F>
BOOL thunk_help(CCmdTarget* t, MsgCall& c) {
  c.result = (static_cast<ClassOf<F>*>(t)->*F)(reinterpret_cast<HELPINFO*>(c.lParam));
  return TRUE;
}
template <auto F>
BOOL thunk_mouse(CCmdTarget* t, MsgCall& c) {
  (static_cast<ClassOf<F>*>(t)->*F)(static_cast<UINT>(c.wParam), CPoint(c.lParam));
  return TRUE;
}
template <auto F>
BOOL thunk_timer(CCmdTarget* t, MsgCall& c) {
  (static_cast<ClassOf<F>*>(t)->*F)(static_cast<UINT_PTR>(c.wParam));
  return TRUE;
}
template <auto F>
BOOL thunk_show(CCmdTarget* t, MsgCall& c) {
  (static_cast<ClassOf<F>*>(t)->*F)(static_cast<BOOL>(c.wParam), static_cast<UINT>(c.lParam));
  return TRUE;
}
// Windows uses the low four bits of wParam internally, so handlers must mask nID with 0xFFF0
// before comparing it with an SC_ value.
template <auto F>
BOOL thunk_syscommand(CCmdTarget* t, MsgCall& c) {
  (static_cast<ClassOf<F>*>(t)->*F)(static_cast<UINT>(c.wParam), c.lParam);
  return TRUE;
}
template <auto F>
BOOL thunk_setcursor(CCmdTarget* t, MsgCall& c) {
  // A TRUE result ends cursor processing; FALSE lets it go on.
  c.result = (static_cast<ClassOf<F>*>(t)->*F)(CWnd::FromHandle(reinterpret_cast<HWND>(c.wParam)), LOWORD(c.lParam),
                                               HIWORD(c.lParam));
  return TRUE;
}

}  // namespace brimlo::afx

// The trailing comma lets entries follow one another in an initializer list. ThisClass must be in
// scope where the macro expands, and the member must not be overloaded there, or the auto
// parameter cannot be deduced.
#define AFX_WM_ENTRY(message, thunk, member) {message, 0, 0, 0, &brimlo::afx::thunk<&ThisClass::member>},
#define ON_WM_CREATE() AFX_WM_ENTRY(WM_CREATE, thunk_create, OnCreate)
#define ON_WM_DESTROY() AFX_WM_ENTRY(WM_DESTROY, thunk_v, OnDestroy)
#define ON_WM_CLOSE() AFX_WM_ENTRY(WM_CLOSE, thunk_v, OnClose)
#define ON_WM_SIZE() AFX_WM_ENTRY(WM_SIZE, thunk_size, OnSize)
#define ON_WM_SIZING() AFX_WM_ENTRY(WM_SIZING, thunk_sizing, OnSizing)
#define ON_WM_GETMINMAXINFO() AFX_WM_ENTRY(WM_GETMINMAXINFO, thunk_minmax, OnGetMinMaxInfo)
#define ON_WM_CONTEXTMENU() AFX_WM_ENTRY(WM_CONTEXTMENU, thunk_context_menu, OnContextMenu)
#define ON_WM_SETFOCUS() AFX_WM_ENTRY(WM_SETFOCUS, thunk_focus, OnSetFocus)
#define ON_WM_KILLFOCUS() AFX_WM_ENTRY(WM_KILLFOCUS, thunk_focus, OnKillFocus)
#define ON_WM_KEYDOWN() AFX_WM_ENTRY(WM_KEYDOWN, thunk_key, OnKeyDown)
#define ON_WM_KEYUP() AFX_WM_ENTRY(WM_KEYUP, thunk_key, OnKeyUp)
#define ON_WM_CHAR() AFX_WM_ENTRY(WM_CHAR, thunk_key, OnChar)
#define ON_WM_HELPINFO() AFX_WM_ENTRY(WM_HELP, thunk_help, OnHelpInfo)
#define ON_WM_LBUTTONDOWN() AFX_WM_ENTRY(WM_LBUTTONDOWN, thunk_mouse, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_WM_ENTRY(WM_LBUTTONUP, thunk_mouse, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_WM_ENTRY(WM_LBUTTONDBLCLK, thunk_mouse, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_WM_ENTRY(WM_RBUTTONDOWN, thunk_mouse, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_WM_ENTRY(WM_RBUTTONUP, thunk_mouse, OnRButtonUp)
#define ON_WM_MOUSEMOVE() AFX_WM_ENTRY(WM_MOUSEMOVE, thunk_mouse, OnMouseMove)
#define ON_WM_TIMER() AFX_WM_ENTRY(WM_TIMER, thunk_timer, OnTimer)
#define ON_WM_SHOWWINDOW() AFX_WM_ENTRY(WM_SHOWWINDOW, thunk_show, OnShowWindow)
#define ON_WM_SYSCOMMAND() AFX_WM_ENTRY(WM_SYSCOMMAND, thunk_syscommand, OnSysCommand)
#define ON_WM_SETCURSOR() AFX_WM_ENTRY(WM_SETCURSOR, thunk_setcursor, OnSetCursor)
