// batch_report.h - the report of a batch: a CSV file with one row per
// drawing (path, outcome, seconds, problem), then the modules' columns.
#pragma once

#include <string>
#include <vector>

#include "shell/drawing_result.h"

namespace brimlo::shell {

struct ReportRow {
  std::string path;
  DrawingResult result;
};

/// Before the batch: the report can be written there (no folder, FIFO or
/// read-only file in the way, the folder exists). False with the reason.
bool check_report_path(const std::string& path, std::string& reason);

/// Writes the report atomically. The modules' columns come in the order they
/// first appear in the rows; a column's values are joined by "; ". False with
/// the reason.
bool write_report(const std::string& path, const std::vector<ReportRow>& rows, std::string& reason);

}  // namespace brimlo::shell
