// json_fields.cpp - the depth check of the page's inputs.
#include "web/json_fields.h"

namespace brimlo::web {

// Measures bracket depth in one pass without recursion, so that text can be refused before the
// parser builds a value from it; with a limit of 2, "[[1]]" passes and "[[[" fails at its third
// bracket.
bool nesting_within(std::string_view text, int max_depth) {
  int depth = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max_depth) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

nlohmann::json parse_input(std::string_view text) {
  if (!nesting_within(text, kMaxInputDepth)) return nlohmann::json(nlohmann::json::value_t::discarded);
  // With exceptions off, malformed text gives a discarded value.
  return nlohmann::json::parse(text, nullptr, false);
}

}  // namespace brimlo::web
