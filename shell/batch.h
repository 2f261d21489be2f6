// batch.h - running the inputs on each drawing of the command line.
#pragma once

#include <string>
#include <vector>

#include "editor/session.h"
#include "shell/drawing_list.h"
#include "shell/drawing_result.h"
#include "shell/options.h"

namespace brimlo::shell {

enum ExitStatus { kSucceeded = 0, kInputFailed = 1, kBadUsage = 2, kInterrupted = 130 };

/// Opens each drawing (a new one when none is given), runs the inputs (or
/// the interactive prompt), saves as asked, closes it; with -j several at
/// once in worker processes. Prints a line per drawing and the summary
/// (several drawings), writes the report when asked. Returns the exit status.
int run_drawings(editor::Session& session, const Options& options, const std::vector<std::wstring>& inputs,
                 bool interactive);

/// One drawing: opened, worked on, saved as the options say, closed.
DrawingResult run_one(editor::Session& session, const Drawing& drawing, const Options& options,
                      const std::vector<std::wstring>& inputs, bool interactive, bool alone);

}  // namespace brimlo::shell
