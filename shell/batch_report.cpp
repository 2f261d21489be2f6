// batch_report.cpp - the batch report as CSV (RFC 4180: fields quoted when
// they hold a comma, a quote or a line end; CR LF between rows; UTF-8).
#include "shell/batch_report.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "support/file_checks.h"
#include "support/file_io.h"

namespace brimlo::shell {

namespace {

std::string field(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  // A quote inside the field is doubled, so 6" pipe, steel becomes "6"" pipe, steel". Line ends
  // stay as they are within the quotes.
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The values A and B give "A; B", and an empty list gives an empty text.
std::string joined(const std::vector<std::string>& values) {
  std::string text;
  for (const std::string& v : values) text += (text.empty() ? "" : "; ") + v;
  return text;
}

std::string seconds_text(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

}  // namespace

// The result is read off reason, so the caller must pass it in empty.
bool check_report_path(const std::string& path, std::string& reason) {
  std::string file = io::final_path(path);
  struct stat st {};
  if (::stat(file.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) reason = "the report " + path + " is " + io::kind_of(st.st_mode) + ", not a file";
    else if (io::is_read_only(st)) reason = "the report " + path + " is read-only";
    return reason.empty();
  }
  std::string folder = io::folder_of(file);
  // access fails for a missing folder as well as for one without write permission, and the
  // system's reason tells them apart.
  if (::access(folder.c_str(), W_OK) != 0) reason = "the report " + path + " cannot be made in " + folder + ": " + io::system_reason(errno);
  return reason.empty();
}

bool write_report(const std::string& path, const std::vector<ReportRow>& rows, std::string& reason) {
  // The columns are collected over all rows before the header is written, since a later row may
  // bring one that earlier rows lack.
  std::vector<std::string> columns;
  for (const ReportRow& row : rows)
    for (const auto& column : row.result.columns)
      if (std::find(columns.begin(), columns.end(), column.first) == columns.end()) columns.push_back(column.first);

  // These four names must stay in the order in which the row loop below appends its fields.
  std::string text = "path,outcome,seconds,problem";
  for (const std::string& c : columns) text += "," + field(c);
  text += "\r\n";
  for (const ReportRow& row : rows) {
    const DrawingResult& r = row.result;
    text += field(row.path) + "," + outcome_word(r.outcome) + "," + seconds_text(r.seconds) + "," + field(r.problem);
    for (const std::string& c : columns) {
      // A row without this column gets an empty field, which keeps the following values under
      // their own headings.
      auto it = std::find_if(r.columns.begin(), r.columns.end(), [&](const auto& rc) { return rc.first == c; });
      text += "," + field(it == r.columns.end() ? std::string() : joined(it->second));
    }
    text += "\r\n";
  }
  // The whole text is built before the file is touched, then handed over in one piece.
  if (io::write_atomically(path, [&](io::ByteSink& sink) { sink.append(text); }) == Brim::eOk) return true;
  reason = "cannot write the report " + path + ": " + io::last_failure();
  return false;
}

}  // namespace brimlo::shell
