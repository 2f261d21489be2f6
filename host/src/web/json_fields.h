// json_fields.h - the page's inputs read without trusting them: texts nested
// too deeply are refused before they are parsed, and a field that is missing
// or of another type gives the fallback.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace brimlo::web {

/// How deeply the page's inputs may nest: writing a value out recurses once
/// per level, so a deeper one could exhaust a thread's stack.
inline constexpr int kMaxInputDepth = 400;

/// Whether the JSON text nests no deeper than max_depth arrays and objects
/// (brackets inside strings do not count). The text need not be valid JSON.
bool nesting_within(std::string_view text, int max_depth);

/// Parses the text of an input: a discarded value for text that is no JSON
/// or nests deeper than kMaxInputDepth.
nlohmann::json parse_input(std::string_view text);

inline std::string text_field(const nlohmann::json& j, const char* key, std::string fallback = {}) {
  auto it = j.is_object() ? j.find(key) : j.end();
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

inline int int_field(const nlohmann::json& j, const char* key, int fallback) {
  auto it = j.is_object() ? j.find(key) : j.end();
  if (it == j.end() || !it->is_number_integer()) return fallback;
  long long v = it->get<long long>();
  return v < -2147483647LL || v > 2147483647LL ? fallback : static_cast<int>(v);
}

inline bool bool_field(const nlohmann::json& j, const char* key, bool fallback) {
  auto it = j.is_object() ? j.find(key) : j.end();
  return it != j.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

}  // namespace brimlo::web
