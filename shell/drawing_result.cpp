// drawing_result.cpp - how one drawing of a batch ended.
#include "shell/drawing_result.h"

#include <nlohmann/json.hpp>

namespace brimlo::shell {

namespace {

// Turns the result of one drawing into a line of JSON and back, with one word table, indexed by
// the value of Outcome and so kept in its order, serving both directions.
constexpr const char* kWords[] = {"translated", "unchanged", "failed"};

}  // namespace

const char* outcome_word(Outcome outcome) { return kWords[static_cast<int>(outcome)]; }

std::string result_to_json(const DrawingResult& r) {
  nlohmann::json columns = nlohmann::json::array();
  for (const auto& [name, values] : r.columns) columns.push_back({name, values});
  nlohmann::json j = {{"status", r.status},
                      {"outcome", outcome_word(r.outcome)},
                      {"problem", r.problem},
                      {"seconds", r.seconds},
                      {"columns", std::move(columns)}};
  // The replace handler writes U+FFFD for bytes that are not UTF-8, as a file name may hold, where
  // dump would otherwise throw.
  return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool result_from_json(const std::string& text, DrawingResult& r) {
  // With exceptions off, broken or empty text gives a discarded value, which is no object.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return false;
  try {
    r.status = j.at("status").get<int>();
    std::string word = j.at("outcome").get<std::string>();
    bool known = false;
    for (int i = 0; i < 3; ++i)
      if (word == kWords[i]) {
        r.outcome = static_cast<Outcome>(i);
        known = true;
      }
    r.problem = j.at("problem").get<std::string>();
    r.seconds = j.at("seconds").get<double>();
    r.columns.clear();
    for (const auto& column : j.at("columns"))
      r.columns.emplace_back(column.at(0).get<std::string>(), column.at(1).get<std::vector<std::string>>());
    // An unknown word leaves r.outcome as it was; on false, r may be partly filled.
    return known;
  } catch (const nlohmann::json::exception&) {
    return false;
  }
}

}  // namespace brimlo::shell
