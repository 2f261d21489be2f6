// diagnostic.h - the form of every resource parse error: "line N: what is wrong".
#pragma once

#include <string>
#include <string_view>

namespace brimlo::res {

/// Sets error and returns false, so that a parse step can `return fail_at(...)`.
inline bool fail_at(std::string& error, int line, std::string_view message) {
  error = "line " + std::to_string(line) + ": ";
  error += message;
  return false;
}

}  // namespace brimlo::res
