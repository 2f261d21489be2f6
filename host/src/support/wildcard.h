// wildcard.h - the host's wildcard patterns (syntax in brimlo/bm_ut_text.h).
#pragma once

#include <string_view>

namespace brimlo::text {

/// True when the whole of s matches the pattern. Linear backtracking: the
/// cost is at most the product of the two lengths.
bool wildcard_match(std::wstring_view s, std::wstring_view pattern, bool ignore_case);

}  // namespace brimlo::text
