// symbol_names.h - whether a text can name a record of a drawing's symbol
// tables (a layer, a linetype), and if not, why.
#pragma once

#include <string>

namespace brimlo::uilib {

inline constexpr std::size_t kMaxSymbolName = 255;

/// Empty when the name can be used; otherwise one sentence saying why not.
std::wstring symbol_name_problem(const std::wstring& name);

}  // namespace brimlo::uilib
