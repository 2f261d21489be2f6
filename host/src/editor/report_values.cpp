// report_values.cpp - the values modules record for a drawing's report row,
// and the SDK calls that record them.
#include "editor/report_values.h"

#include <algorithm>

#include "brimlo/bm_ed_report.h"
#include "editor/document.h"
#include "editor/host_services.h"

namespace brimlo::editor {

ReportValues::Column& ReportValues::column_named(const std::wstring& name) {
  auto it = std::find_if(columns_.begin(), columns_.end(), [&](const Column& c) { return c.first == name; });
  if (it != columns_.end()) return *it;
  return columns_.emplace_back(name, std::vector<std::wstring>{});
}

void ReportValues::declare(const std::wstring& column) { (void)column_named(column); }

void ReportValues::add(const std::wstring& column, const std::wstring& value) {
  std::vector<std::wstring>& values = column_named(column).second;
  if (recorded_.insert(column + L'\0' + value).second) values.push_back(value);
}

}  // namespace brimlo::editor

using brimlo::editor::host_services;
using brimlo::editor::HostServices;

int bmedReportColumn(const wchar_t* column) {
  HostServices* s = host_services();
  if (!s || !column || !*column) return RTERROR;
  s->report_columns().declare(column);
  return RTNORM;
}

int bmedReportValue(const wchar_t* column, const wchar_t* value) {
  HostServices* s = host_services();
  if (!s || !s->current() || !column || !*column || !value) return RTERROR;
  s->report_columns().declare(column);
  s->current()->report().add(column, value);
  return RTNORM;
}
