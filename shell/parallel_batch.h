// parallel_batch.h - a batch run N drawings at once: each drawing in a worker
// process of its own (the program itself, working on that one drawing), its
// output collected and handed on in input order.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "shell/drawing_list.h"
#include "shell/drawing_result.h"
#include "shell/options.h"
#include "shell/progress.h"

namespace brimlo::shell {

/// What a drawing's worker printed, and how the drawing ended.
struct WorkerOutput {
  std::string out, err;
  DrawingResult result;
};

/// Runs the drawings options.jobs at a time; calls done for each drawing in
/// input order as soon as it and every drawing before it have ended. Starts
/// no other drawing once a stop is requested. Returns how many were done.
std::size_t run_parallel(const Options& options, const std::vector<Drawing>& drawings, Progress& progress,
                         const std::function<void(std::size_t index, const WorkerOutput& output)>& done);

}  // namespace brimlo::shell
