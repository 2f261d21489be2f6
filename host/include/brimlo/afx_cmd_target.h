// afx_cmd_target.h - CCmdTarget and message maps: the tables that route
// window messages, commands and notifications to member functions.
//
//   class CMyDialog : public CDialog { ... DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMyDialog, CDialog)
//     ON_BN_CLICKED(1001, &CMyDialog::OnMap)
//     ON_NOTIFY(LVN_ITEMCHANGED, 1017, &CMyDialog::OnFromChanged)
//     ON_WM_CONTEXTMENU()
//   END_MESSAGE_MAP()
//
// Handlers are given as &Class::Member; their signatures are checked when
// the map is compiled. The search runs from the most derived map to the
// bases; the first entry that matches handles the message (an _EX handler
// returning FALSE lets the search go on).
#pragma once

#include "brimlo/afx_collections.h"
#include "brimlo/win_messages.h"
#include "brimlo/win_types.h"

class CCmdTarget;

namespace brimlo::afx {

/// What a handler thunk reads and writes.
struct MsgCall {
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  UINT id = 0;    ///< command or control id
  UINT code = 0;  ///< notification code
  LRESULT result = 0;
};
/// Calls one handler; FALSE when an _EX handler declined the message.
using MsgThunk = BOOL (*)(CCmdTarget* target, MsgCall& call);

template <class T>
struct MemberOf;
template <class C, class R, class... A>
struct MemberOf<R (C::*)(A...)> {
  using Class = C;
};
template <auto F>
using ClassOf = typename MemberOf<decltype(F)>::Class;

template <auto F>
BOOL thunk_v(CCmdTarget* t, MsgCall&) {
  (static_cast<ClassOf<F>*>(t)->*F)();
  return TRUE;
}
template <auto F>
BOOL thunk_b(CCmdTarget* t, MsgCall&) {
  return (static_cast<ClassOf<F>*>(t)->*F)();
}
template <auto F>
BOOL thunk_id(CCmdTarget* t, MsgCall& c) {
  (static_cast<ClassOf<F>*>(t)->*F)(c.id);
  return TRUE;
}
template <auto F>
BOOL thunk_notify(CCmdTarget* t, MsgCall& c) {
  (static_cast<ClassOf<F>*>(t)->*F)(reinterpret_cast<NMHDR*>(c.lParam), &c.result);
  return TRUE;
}
template <auto F>
BOOL thunk_notify_b(CCmdTarget* t, MsgCall& c) {
  return (static_cast<ClassOf<F>*>(t)->*F)(reinterpret_cast<NMHDR*>(c.lParam), &c.result);
}
template <auto F>
BOOL thunk_notify_id(CCmdTarget* t, MsgCall& c) {
  (static_cast<ClassOf<F>*>(t)->*F)(c.id, reinterpret_cast<NMHDR*>(c.lParam), &c.result);
  return TRUE;
}
template <auto F>
BOOL thunk_notify_id_b(CCmdTarget* t, MsgCall& c) {
  return (static_cast<ClassOf<F>*>(t)->*F)(c.id, reinterpret_cast<NMHDR*>(c.lParam), &c.result);
}
template <auto F>
BOOL thunk_message(CCmdTarget* t, MsgCall& c) {
  c.result = (static_cast<ClassOf<F>*>(t)->*F)(c.wParam, c.lParam);
  return TRUE;
}

}  // namespace brimlo::afx

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  ///< 0 ends the table
  UINT nCode;     ///< notification code (WM_COMMAND, WM_NOTIFY)
  UINT nID;       ///< first control or command id
  UINT nLastID;
  brimlo::afx::MsgThunk pfn;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

/// Reflected messages: a control's own map sees the notifications it sends its parent.
#define WM_REFLECT_BASE 0xBC00
#define CN_COMMAND 0

/// Root of the objects that handle messages.
class CCmdTarget : public CObject {
 public:
  CCmdTarget() = default;
  ~CCmdTarget() override = default;

  /// Routes a command (nCode CN_COMMAND or a control's notification) through
  /// the message map; TRUE when a handler took it.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

  void BeginWaitCursor();
  void EndWaitCursor();
  void RestoreWaitCursor();

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const;

 public:
  /// Runs the first entry of the map chain that matches; FALSE when none did.
  BOOL DispatchFromMap(UINT message, UINT code, UINT id, brimlo::afx::MsgCall& call);
};

#define DECLARE_MESSAGE_MAP()                   \
 protected:                                     \
  static const AFX_MSGMAP* GetThisMessageMap(); \
  const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass) AFX_BEGIN_MESSAGE_MAP(, theClass, baseClass)
/// The same for a map written in a header (its functions are inline).
#define BEGIN_MESSAGE_MAP_INLINE(theClass, baseClass) AFX_BEGIN_MESSAGE_MAP(inline, theClass, baseClass)
#define AFX_BEGIN_MESSAGE_MAP(linkage, theClass, baseClass)                                 \
  linkage const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  linkage const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    using ThisClass [[maybe_unused]] = theClass;                                            \
    using TheBaseClass = baseClass;                                                         \
    static const AFX_MSGMAP_ENTRY messageEntries[] = {
#define END_MESSAGE_MAP()                                                                      \
  { 0, 0, 0, 0, nullptr }                                                                      \
  }                                                                                            \
  ;                                                                                            \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &messageEntries[0]}; \
  return &messageMap;                                                                          \
  }

// Commands and control notifications (WM_COMMAND).
#define ON_COMMAND(id, memberFxn) \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), &brimlo::afx::thunk_v<memberFxn>},
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast), &brimlo::afx::thunk_id<memberFxn>},
#define ON_CONTROL(code, id, memberFxn) \
  {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), &brimlo::afx::thunk_v<memberFxn>},
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn)                                     \
  {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(idLast), \
   &brimlo::afx::thunk_id<memberFxn>},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)

// Notifications (WM_NOTIFY): void Handler(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn)                                               \
  {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
   &brimlo::afx::thunk_notify<memberFxn>},
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                     \
  {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(idLast), \
   &brimlo::afx::thunk_notify_id<memberFxn>},
/// BOOL Handler(UINT id, NMHDR*, LRESULT*); FALSE lets the search go on.
#define ON_NOTIFY_EX(code, id, memberFxn)                                            \
  {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), \
   &brimlo::afx::thunk_notify_id_b<memberFxn>},
#define ON_NOTIFY_EX_RANGE(code, id, idLast, memberFxn)                                  \
  {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(idLast), \
   &brimlo::afx::thunk_notify_id_b<memberFxn>},

// Reflection: the control's own map handles what it notifies its parent of.
#define ON_CONTROL_REFLECT(code, memberFxn) \
  {WM_COMMAND + WM_REFLECT_BASE, static_cast<UINT>(code), 0, 0, &brimlo::afx::thunk_v<memberFxn>},
/// BOOL Handler(); FALSE lets the parent handle the notification too.
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
  {WM_COMMAND + WM_REFLECT_BASE, static_cast<UINT>(code), 0, 0, &brimlo::afx::thunk_b<memberFxn>},
#define ON_NOTIFY_REFLECT(code, memberFxn) \
  {WM_NOTIFY + WM_REFLECT_BASE, static_cast<UINT>(code), 0, 0, &brimlo::afx::thunk_notify<memberFxn>},
#define ON_NOTIFY_REFLECT_EX(code, memberFxn) \
  {WM_NOTIFY + WM_REFLECT_BASE, static_cast<UINT>(code), 0, 0, &brimlo::afx::thunk_notify_b<memberFxn>},

/// Any message: LRESULT Handler(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) {static_cast<UINT>(message), 0, 0, 0, &brimlo::afx::thunk_message<memberFxn>},
