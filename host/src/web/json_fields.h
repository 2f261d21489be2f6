// json_fields.h - fields of the page's inputs read without trusting their
// types: a field that is missing or of another type gives the fallback.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace brimlo::web {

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
