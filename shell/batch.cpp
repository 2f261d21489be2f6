// batch.cpp - one drawing after another, with progress on the error stream.
#include "shell/batch.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "editor/host_commands.h"
#include "shell/prompt.h"
#include "support/text.h"

namespace brimlo::shell {

namespace {

struct Outcome {
  int status = kSucceeded;
  std::wstring reason;
};

/// With --timings, one stderr line per phase: "timing: PHASE SECONDS s WHAT",
/// the wall-clock time since the previous mark.
class PhaseClock {
 public:
  explicit PhaseClock(bool on) : on_(on), last_(std::chrono::steady_clock::now()) {}
  void mark(const char* phase, const std::string& what) {
    if (!on_) return;
    auto now = std::chrono::steady_clock::now();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.6f", std::chrono::duration<double>(now - last_).count());
    std::cerr << "timing: " << phase << ' ' << seconds << " s " << what << '\n';
    last_ = now;
  }

 private:
  bool on_;
  std::chrono::steady_clock::time_point last_;
};

Outcome run_one(editor::Session& session, const std::string& path, const Options& options,
                const std::vector<std::wstring>& inputs, bool interactive) {
  PhaseClock clock(options.timings);
  std::wstring error;
  editor::Document* doc = session.open_document(text::widen(path), error);
  clock.mark("open", path.empty() ? "new drawing" : path);
  if (!doc) return {kBadUsage, error};
  Outcome outcome;
  if (interactive) {
    run_prompt(session);
    clock.mark("prompt", "");
  } else {
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      editor::InputResult r = session.run_input(inputs[i]);
      clock.mark("input", "#" + std::to_string(i + 1) + " " + text::narrow(inputs[i]));
      if (!r.ok) {
        outcome = {kInputFailed, r.error};
        break;
      }
    }
  }
  // A drawing whose inputs failed is not saved: its file stays as it was.
  if (outcome.status == kSucceeded && (options.save || options.save_as)) {
    std::wstring target = options.save_as ? text::widen(*options.save_as) : doc->path();
    std::wstring reason;
    if (!editor::save_document(session, *doc, target, reason)) outcome = {kBadUsage, reason};
    clock.mark("save", text::narrow(target));
  }
  // Output that did not end its line (a module's "Writing ...") ends before the program's next words.
  session.console().new_line();
  session.close_document(doc);
  clock.mark("close", path.empty() ? "new drawing" : path);
  return outcome;
}

}  // namespace

int run_drawings(editor::Session& session, const Options& options, const std::vector<std::wstring>& inputs,
                 bool interactive) {
  std::vector<std::string> drawings = options.drawings;
  if (drawings.empty()) drawings.push_back("");
  bool several = drawings.size() > 1;
  int worst = kSucceeded, failed = 0;
  for (std::size_t i = 0; i < drawings.size(); ++i) {
    Outcome o = run_one(session, drawings[i], options, inputs, interactive);
    worst = std::max(worst, o.status);
    if (o.status != kSucceeded) ++failed;
    std::string name = drawings[i].empty() ? "new drawing" : drawings[i];
    std::string what = o.status == kSucceeded ? "done" : o.status == kInputFailed ? "failed" : "not done";
    if (o.status == kBadUsage && !o.reason.empty()) std::cerr << "brimlo: " << text::narrow(o.reason) << '\n';
    if (several && (!options.quiet || o.status != kSucceeded))
      std::cerr << "[" << i + 1 << "/" << drawings.size() << "] " << name << ": " << what << '\n';
  }
  if (several && (!options.quiet || failed))
    std::cerr << "brimlo: " << drawings.size() << " drawings, " << drawings.size() - failed << " done, " << failed
              << " failed\n";
  return worst;
}

}  // namespace brimlo::shell
