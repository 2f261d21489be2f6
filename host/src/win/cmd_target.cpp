// cmd_target.cpp - CCmdTarget: the search of the message-map chain.
#include "brimlo/afx_cmd_target.h"

// Finds the handler for a message by walking the message maps from the object's own class towards
// the base. A handler that returns false lets the search go on, and the map here, with a null base
// link and only an end entry, closes the chain.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::DispatchFromMap(UINT message, UINT code, UINT id, brimlo::afx::MsgCall& call) {
  for (const AFX_MSGMAP* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nMessage; ++e) {
      if (e->nMessage != message) continue;
      bool routed = message == WM_COMMAND || message == WM_NOTIFY;
      // The range includes both ends: an entry for 100 to 110 takes id 110, provided the
      // notification code matches too.
      if (routed && (e->nCode != code || id < e->nID || id > e->nLastID)) continue;
      if ((message == WM_COMMAND + WM_REFLECT_BASE || message == WM_NOTIFY + WM_REFLECT_BASE) && e->nCode != code)
        continue;
      call.id = id;
      call.code = code;
      if (e->pfn(this, call)) return TRUE;
    }
    if (!map->pfnGetBaseMap) break;
  }
  return FALSE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void*, void*) {
  brimlo::afx::MsgCall call;
  call.message = WM_COMMAND;
  call.wParam = MAKEWPARAM(nID, nCode);
  return DispatchFromMap(WM_COMMAND, static_cast<UINT>(nCode), nID, call);
}
