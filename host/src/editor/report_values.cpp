// report_values.cpp - the values modules record for a drawing's report row,
// and the SDK calls that record them.
#include "editor/report_values.h"

#include <algorithm>
#include <functional>

#include "brimlo/bm_ed_report.h"
#include "editor/document.h"
#include "editor/host_services.h"

namespace brimlo::editor {

namespace {

std::size_t hash_of(std::wstring_view value) { return std::hash<std::wstring_view>{}(value); }
std::uint64_t tag_of(std::size_t hash) { return static_cast<std::uint64_t>(hash) & 0xFFFFFFFF00000000ull; }
std::size_t number_of(std::uint64_t slot) { return static_cast<std::size_t>(slot & 0xFFFFFFFFu) - 1; }

}  // namespace

// Names and values come as views: a module records a value per layer, and
// copying each name only to compare it would cost an allocation each time.
std::size_t ReportValues::column_named(std::wstring_view name) {
  if (last_ < columns_.size() && columns_[last_].first == name) return last_;
  auto it = std::find_if(columns_.begin(), columns_.end(), [&](const Column& c) { return c.first == name; });
  if (it == columns_.end()) {
    seen_.emplace_back();
    it = columns_.emplace(columns_.end(), std::wstring(name), std::vector<std::wstring>{});
  }
  last_ = static_cast<std::size_t>(it - columns_.begin());
  return last_;
}

void ReportValues::declare(std::wstring_view column) { (void)column_named(column); }

void ReportValues::add(std::wstring_view column, std::wstring_view value) {
  const std::size_t number = column_named(column);
  std::vector<std::wstring>& values = columns_[number].second;
  std::vector<std::uint64_t>& slots = seen_[number].slots;
  // At most half full, so that a probe ends soon.
  if (2 * (values.size() + 1) > slots.size()) {
    slots.assign(std::max<std::size_t>(16, 2 * slots.size()), 0);
    for (std::size_t i = 0; i < values.size(); ++i) {
      const std::size_t hash = hash_of(values[i]);
      std::size_t at = hash & (slots.size() - 1);
      while (slots[at]) at = (at + 1) & (slots.size() - 1);
      slots[at] = tag_of(hash) | (i + 1);
    }
  }
  const std::size_t hash = hash_of(value);
  std::size_t at = hash & (slots.size() - 1);
  for (; slots[at]; at = (at + 1) & (slots.size() - 1))
    if (tag_of(slots[at]) == tag_of(hash) && values[number_of(slots[at])] == value) return;
  values.emplace_back(value);
  slots[at] = tag_of(hash) | values.size();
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

int bmedReportKeepsValues() {
  HostServices* s = host_services();
  if (!s || !s->current()) return RTERROR;
  return s->report_columns().collecting() ? RTNORM : RTNONE;
}
