// resource_icons.cpp - CKvUiRm: icons by number, searched in the named
// library or along the class library's resource search order.
#include "afx/extension_chain.h"
#include "brimlo/kv_ui_rm.h"
#include "brimlo/win_display.h"
#include "brimlo/win_messages.h"
#include "brimlo/win_user.h"

namespace {

constexpr int kSmallIcon = 16;

}  // namespace

int CKvUiRm::SmallIconSize() { return BmWinScale(kSmallIcon); }

HICON CKvUiRm::Icon(const CKvUiRmId& id) { return Icon(id, SmallIconSize()); }

HICON CKvUiRm::Icon(const CKvUiRmId& id, int size) {
  if (size <= 0) return nullptr;
  auto load = [&](HINSTANCE instance) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCE(id.GetId()), IMAGE_ICON, size, size, 0));
  };
  if (id.GetInstance()) return load(id.GetInstance());
  for (HINSTANCE instance : brimlo::afx::resource_search_order())
    if (HICON icon = load(instance)) return icon;
  return nullptr;
}
