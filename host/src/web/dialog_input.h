// dialog_input.h - a person's action on the topmost dialog, as the page
// posts it, performed through the same actions that UI scripts use.
#pragma once

#include <nlohmann/json.hpp>

#include "ui/actions.h"

namespace brimlo::web {

/// Whether the input's type is an action on a dialog or its menu.
bool is_dialog_input(const nlohmann::json& input);
/// Performs it; what went wrong otherwise (a malformed input, a disabled control).
ui::Outcome perform_dialog_input(const nlohmann::json& input);

}  // namespace brimlo::web
