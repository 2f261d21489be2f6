// color_answer.h - a colour dialog's answer as text: "R,G,B" (each 0 to 255)
// for a true colour or an index 1 to 255, as UI scripts and the page give it.
#pragma once

#include <string_view>

#include "brimlo/bm_cm_color.h"

namespace brimlo::ui {

/// Sets color from the text; false (color unchanged) when it is no colour.
bool parse_color_answer(std::wstring_view text, BmCmColor& color);

}  // namespace brimlo::ui
