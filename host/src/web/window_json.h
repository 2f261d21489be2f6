// window_json.h - the open dialogs and the open menu as the page draws them:
// kinds, ids, texts, pixel rectangles and each control kind's state.
#pragma once

#include <nlohmann/json.hpp>

namespace brimlo::web {

/// Every visible dialog, bottom first.
nlohmann::json dialogs_json();
/// The open popup menu relative to the topmost dialog's client area; null when none.
nlohmann::json menu_json();

}  // namespace brimlo::web
