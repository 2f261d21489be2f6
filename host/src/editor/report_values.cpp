// report_values.cpp - the values modules record for a drawing's report row,
// and the SDK calls that record them.
#include "editor/report_values.h"

#include <algorithm>

#include "brimlo/bm_ed_report.h"
#include "editor/document.h"
#include "editor/host_services.h"

namespace brimlo::editor {

// Names and values come as views: a module records a value per layer, and
// copying each name only to compare it would cost an allocation each time.
ReportValues::Column& ReportValues::column_named(std::wstring_view name) {
  auto it = std::find_if(columns_.begin(), columns_.end(), [&](const Column& c) { return c.first == name; });
  if (it != columns_.end()) return *it;
  seen_.emplace_back();
  return columns_.emplace_back(std::wstring(name), std::vector<std::wstring>{});
}

void ReportValues::declare(std::wstring_view column) { (void)column_named(column); }

void ReportValues::add(std::wstring_view column, std::wstring_view value) {
  Column& named = column_named(column);
  auto [at, added] = seen_[static_cast<std::size_t>(&named - columns_.data())].emplace(value);
  if (added) named.second.push_back(*at);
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
  if (s->report_columns().collecting()) s->current()->report().add(column, value);
  return RTNORM;
}
