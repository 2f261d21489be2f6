// reader.h - the script reader: text to a sequence of expressions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "script/value.h"

namespace brimlo::script {

struct ReadOutcome {
  bool ok = false;
  std::vector<Value> values;  ///< every expression of the text, in order, when ok
  std::wstring error;         ///< the reason, when not ok
};

/// Reads every expression of the text. Never throws; bad input gives an error.
ReadOutcome read_expressions(std::wstring_view text);

}  // namespace brimlo::script
