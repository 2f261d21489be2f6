// input_messages.h - messages of the window system's own, below WM_USER:
// actions of a person on parts of a control that have no window here (the
// open list of a combo box).
#pragma once

#include "brimlo/win_types.h"

namespace brimlo::win {

/// To a combo box: the item wParam of its open list was clicked.
inline constexpr UINT kComboChoose = 0x03F1;

}  // namespace brimlo::win
