// drawing_result.h - how one drawing of a batch ended, as the summary, the
// report and the parent of a worker process see it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace brimlo::shell {

enum class Outcome { kTranslated, kUnchanged, kFailed };

/// "translated" (its inputs changed it), "unchanged" or "failed".
const char* outcome_word(Outcome outcome);

struct DrawingResult {
  int status = 0;  ///< the exit status it calls for
  Outcome outcome = Outcome::kFailed;
  std::string problem;  ///< why it failed, when it did
  double seconds = 0;
  /// The report columns of the modules (declared ones too, maybe empty),
  /// each with the values recorded for the drawing.
  std::vector<std::pair<std::string, std::vector<std::string>>> columns;
};

/// One line of JSON, as a worker hands its result to its parent, and back:
/// false for text that is no such result.
std::string result_to_json(const DrawingResult& result);
bool result_from_json(const std::string& text, DrawingResult& result);

}  // namespace brimlo::shell
