// natural_order.h - natural order of names: digit runs by value, ignoring case.
#pragma once

#include <string_view>

namespace brimlo::text {

/// Negative, 0 or positive (order in brimlo/bm_ut_text.h). A total order:
/// only identical names compare equal.
int compare_natural(std::wstring_view a, std::wstring_view b);

}  // namespace brimlo::text
