// ReportValues: columns in their first order, each value once per column, and
// a copy that goes on finding the values it was copied with.
#include "editor/report_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using brimlo::editor::ReportValues;

std::vector<std::wstring> values_of(const ReportValues& report, const std::wstring& column) {
  for (const auto& [name, values] : report.columns())
    if (name == column) return values;
  ADD_FAILURE() << "no column";
  return {};
}

TEST(ReportValues, EachValueIsKeptOncePerColumnInTheOrderFirstAdded) {
  ReportValues report;
  report.declare(L"mapped");
  std::vector<std::wstring> expected_mapped, expected_kept;
  // Enough values that the table grows several times while earlier ones
  // come again, in both columns and under names that differ only in case.
  for (int i = 0; i < 200; ++i) {
    const std::wstring value = L"L" + std::to_wstring(i % 70) + (i % 3 ? L"" : L"x");
    const std::wstring column = i % 5 ? L"mapped" : L"unchanged";
    report.add(column, value);
    report.add(column, value);
    if (i % 7 == 0) report.add(L"unchanged", L"l" + value.substr(1));
    std::vector<std::wstring>& expected = column == L"mapped" ? expected_mapped : expected_kept;
    if (std::find(expected.begin(), expected.end(), value) == expected.end()) expected.push_back(value);
    if (i % 7 == 0 && std::find(expected_kept.begin(), expected_kept.end(), L"l" + value.substr(1)) == expected_kept.end())
      expected_kept.push_back(L"l" + value.substr(1));
  }
  report.declare(L"mapped");
  ASSERT_EQ(report.columns().size(), 2u);
  EXPECT_EQ(report.columns()[0].first, L"mapped");
  EXPECT_EQ(report.columns()[1].first, L"unchanged");
  EXPECT_EQ(values_of(report, L"mapped"), expected_mapped);
  EXPECT_EQ(values_of(report, L"unchanged"), expected_kept);
  // The empty value is a value like any other.
  report.add(L"mapped", L"");
  report.add(L"mapped", L"");
  expected_mapped.push_back(L"");
  EXPECT_EQ(values_of(report, L"mapped"), expected_mapped);
}

TEST(ReportValues, ACopyFindsTheValuesItWasCopiedWith) {
  ReportValues declared;
  for (int i = 0; i < 40; ++i) declared.add(L"c", L"value " + std::to_wstring(i));
  ReportValues copy = declared;
  declared.add(L"c", L"only in the first");
  for (int i = 0; i < 40; ++i) copy.add(L"c", L"value " + std::to_wstring(i));
  copy.add(L"c", L"new");
  std::vector<std::wstring> expected;
  for (int i = 0; i < 40; ++i) expected.push_back(L"value " + std::to_wstring(i));
  expected.push_back(L"new");
  EXPECT_EQ(values_of(copy, L"c"), expected);
  EXPECT_EQ(values_of(declared, L"c").size(), 41u);
}

}  // namespace
