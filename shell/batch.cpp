// batch.cpp - one drawing after another (or several at once), with a line
// per drawing, the summary and the report on the error stream.
#include "shell/batch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>

#include "editor/drawing_files.h"
#include "shell/batch_report.h"
#include "shell/batch_signals.h"
#include "shell/parallel_batch.h"
#include "shell/progress.h"
#include "shell/prompt.h"
#include "support/text.h"

namespace brimlo::shell {

namespace {

using Clock = std::chrono::steady_clock;

/// With --timings, one stderr line per phase: "timing: PHASE SECONDS s WHAT",
/// the wall-clock time since the previous mark.
class PhaseClock {
 public:
  explicit PhaseClock(bool on) : on_(on), last_(Clock::now()) {}
  void mark(const char* phase, const std::string& what) {
    if (!on_) return;
    auto now = Clock::now();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.6f", std::chrono::duration<double>(now - last_).count());
    std::cerr << "timing: " << phase << ' ' << seconds << " s " << what << '\n';
    last_ = now;
  }

 private:
  bool on_;
  Clock::time_point last_;
};

std::string shown_name(const std::string& path) { return path.empty() ? "new drawing" : path; }

/// Why a drawing to be saved in place is not worked on at all: another
/// brimlo has it open, or it is read-only. "" when it may be.
std::string refusal_in_place(editor::Document& doc) {
  std::string name = text::narrow(doc.path());
  if (!doc.locked_by().empty())
    return name + " is open in another brimlo (" + text::narrow(doc.locked_by()) + "); not worked on";
  struct stat st {};
  if (::stat(doc.disk_state().file.c_str(), &st) == 0 && io::is_read_only(st))
    return name + " is read-only; not worked on (--output-dir saves the drawings elsewhere)";
  return "";
}

/// The modules' report columns for the drawing: those declared (also for a
/// drawing that did not open, so that every report has them), then the
/// drawing's own, with its values.
void take_columns(editor::Session& session, editor::Document* doc, DrawingResult& result) {
  editor::ReportValues values = session.report_columns();
  if (doc)
    for (const auto& [column, recorded] : doc->report().columns())
      for (const std::wstring& v : recorded) values.add(column, v);
  for (const auto& [column, recorded] : values.columns()) {
    std::vector<std::string> texts;
    for (const std::wstring& v : recorded) texts.push_back(text::narrow(v));
    result.columns.emplace_back(text::narrow(column), std::move(texts));
  }
}

/// Opens the drawing and makes it ready for its inputs; null with the
/// result filled when it is not worked on.
editor::Document* prepare(editor::Session& session, const Drawing& drawing, const Options& options,
                          DrawingResult& result) {
  auto fail = [&](std::string problem) {
    result.status = kBadUsage;
    result.problem = std::move(problem);
  };
  if (!drawing.refusal.empty()) {
    fail(drawing.refusal);
    return nullptr;
  }
  std::wstring error;
  editor::Document* doc = session.open_document(text::widen(drawing.path), error);
  if (!doc) {
    fail(text::narrow(error));
    return nullptr;
  }
  std::string refusal = options.save && !options.output_dir ? refusal_in_place(*doc) : "";
  if (refusal.empty() && options.output_dir) {
    std::string out = output_path(*options.output_dir, drawing.path);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(out).parent_path(), ec);
    std::wstring reason;
    if (ec) refusal = "cannot make the folder for " + out + ": " + ec.message();
    else if (!editor::retarget_document(session, *doc, text::widen(out), reason)) refusal = text::narrow(reason);
  }
  if (refusal.empty()) return doc;
  fail(refusal);
  session.close_document(doc);
  return nullptr;
}

/// A worker of a parallel batch: its one drawing, the result to its parent.
int run_worker(editor::Session& session, const Drawing& drawing, const Options& options,
               const std::vector<std::wstring>& inputs) {
  BatchSignals signals(true);
  DrawingResult result = run_one(session, drawing, options, inputs, false, false);
  std::string line = result_to_json(result);
  if (::write(options.worker_fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return kBadUsage;
  return result.status;
}

/// "brimlo: 50 drawings: 48 translated, 2 unchanged, 0 failed", or how far an interrupted batch came.
void print_summary(std::size_t done, std::size_t total, const std::size_t (&counts)[3]) {
  std::string tally = Progress::grouped(counts[0]) + " translated, " + Progress::grouped(counts[1]) + " unchanged, " +
                      Progress::grouped(counts[2]) + " failed";
  if (done < total)
    std::cerr << "brimlo: interrupted after " << Progress::grouped(done) << " of " << Progress::grouped(total)
              << " drawings: " << tally << '\n';
  else
    std::cerr << "brimlo: " << Progress::grouped(total) << " drawings: " << tally << '\n';
}

}  // namespace

DrawingResult run_one(editor::Session& session, const Drawing& drawing, const Options& options,
                      const std::vector<std::wstring>& inputs, bool interactive, bool alone) {
  const auto start = Clock::now();
  PhaseClock clock(options.timings);
  DrawingResult result;
  editor::Document* doc = prepare(session, drawing, options, result);
  clock.mark("open", shown_name(drawing.path));
  if (!doc) {
    take_columns(session, nullptr, result);
    result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    return result;
  }
  if (interactive) {
    run_prompt(session);
    clock.mark("prompt", "");
  } else {
    for (std::size_t i = 0; i < inputs.size() && result.problem.empty(); ++i) {
      editor::InputResult r = session.run_input(inputs[i]);
      clock.mark("input", "#" + std::to_string(i + 1) + " " + text::narrow(inputs[i]));
      if (!r.ok) {
        result.status = kInputFailed;
        result.problem = text::narrow(r.message.empty() ? r.error : r.message + L" (" + r.error + L")");
      }
    }
  }
  // A drawing whose inputs failed is not saved: its file stays as it was. One
  // they left unchanged is not written again, unless -o asks for a copy.
  if (result.problem.empty()) {
    result.outcome = doc->changed() ? Outcome::kTranslated : Outcome::kUnchanged;
    if (options.save_as || (saves_drawings(options) && doc->changed())) {
      std::wstring target = options.save_as ? text::widen(*options.save_as) : doc->path();
      std::wstring reason;
      if (!editor::save_document(session, *doc, target, reason)) {
        result.status = kBadUsage;
        result.problem = text::narrow(reason);
      }
      clock.mark("save", text::narrow(target));
    } else if (saves_drawings(options) && alone && !options.quiet) {
      std::cerr << "brimlo: " << drawing.path << " is unchanged; not saved\n";
    }
  }
  if (!result.problem.empty()) result.outcome = Outcome::kFailed;
  take_columns(session, doc, result);
  // Output that did not end its line (a module's "Writing ...") ends before the program's next words.
  session.console().new_line();
  session.close_document(doc);
  clock.mark("close", shown_name(drawing.path));
  result.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  return result;
}

int run_drawings(editor::Session& session, const Options& options, const std::vector<std::wstring>& inputs,
                 bool interactive) {
  std::vector<std::string> notes;
  std::vector<Drawing> drawings = options.drawings.empty() ? std::vector<Drawing>{{"", ""}}
                                                           : list_drawings(options, notes);
  for (const std::string& note : notes) std::cerr << "brimlo: " << note << '\n';
  if (drawings.empty()) {
    std::cerr << "brimlo: no drawing to work on\n";
    return kBadUsage;
  }
  session.backups() = options.backup;
  // A worker's values go to its parent, which may write a report.
  session.report_columns().set_collecting(options.report.has_value() || options.worker_fd >= 0);
  if (options.worker_fd >= 0) return run_worker(session, drawings.front(), options, inputs);
  std::string reason;
  if (options.report && !check_report_path(*options.report, reason)) {
    std::cerr << "brimlo: " << reason << '\n';
    return kBadUsage;
  }

  BatchSignals signals(false);
  const std::size_t total = drawings.size();
  const bool several = total > 1;
  Progress progress(total, several && !options.quiet && isatty(STDERR_FILENO));
  std::vector<ReportRow> rows;
  int worst = kSucceeded;
  std::size_t counts[3] = {0, 0, 0};
  auto ended = [&](std::size_t i, const DrawingResult& r) {
    progress.clear();
    worst = std::max(worst, r.status);
    ++counts[static_cast<int>(r.outcome)];
    if (r.status == kBadUsage && !r.problem.empty()) std::cerr << "brimlo: " << r.problem << '\n';
    if (several && (!options.quiet || r.outcome == Outcome::kFailed))
      std::cerr << "[" << i + 1 << "/" << total << "] " << shown_name(drawings[i].path) << ": " << outcome_word(r.outcome)
                << '\n';
    rows.push_back({drawings[i].path, r});
    progress.draw();
  };

  std::size_t done = 0;
  if (options.jobs > 1 && several) {
    done = run_parallel(options, drawings, progress, [&](std::size_t i, const WorkerOutput& w) {
      progress.clear();
      std::cout << w.out << std::flush;
      std::cerr << w.err << std::flush;
      ended(i, w.result);
    });
  } else {
    for (; done < total && !BatchSignals::stop_requested(); ++done) {
      progress.working_on(shown_name(drawings[done].path));
      DrawingResult r = run_one(session, drawings[done], options, inputs, interactive, !several);
      progress.finished_one();
      ended(done, r);
    }
  }
  progress.clear();

  if (done < total) worst = kInterrupted;
  if (done < total || (several && (!options.quiet || counts[2]))) print_summary(done, total, counts);
  if (options.report && !write_report(*options.report, rows, reason)) {
    std::cerr << "brimlo: " << reason << '\n';
    worst = std::max(worst, static_cast<int>(kBadUsage));
  }
  return worst;
}

}  // namespace brimlo::shell
