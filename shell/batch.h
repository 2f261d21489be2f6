// batch.h - running the inputs on each drawing of the command line.
#pragma once

#include <string>
#include <vector>

#include "editor/session.h"
#include "shell/options.h"

namespace brimlo::shell {

enum ExitStatus { kSucceeded = 0, kInputFailed = 1, kBadUsage = 2 };

/// Opens each drawing (a new one when none is given), runs the inputs (or
/// the interactive prompt), saves as asked, closes it. Returns the exit status.
int run_drawings(editor::Session& session, const Options& options, const std::vector<std::wstring>& inputs,
                 bool interactive);

}  // namespace brimlo::shell
