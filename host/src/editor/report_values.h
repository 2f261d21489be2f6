// report_values.h - the named values that modules record for a drawing,
// which a batch run's report writes as columns of the drawing's row.
#pragma once

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace brimlo::editor {

/// Columns in the order first given, each with its values in the order
/// added, every value once.
class ReportValues {
 public:
  using Column = std::pair<std::wstring, std::vector<std::wstring>>;

  /// Adds a column with no values yet, when it is new.
  void declare(const std::wstring& column);
  void add(const std::wstring& column, const std::wstring& value);
  const std::vector<Column>& columns() const { return columns_; }

 private:
  Column& column_named(const std::wstring& name);
  std::vector<Column> columns_;
  /// Each column's name, a NUL and one of its values: a module that records a
  /// value per layer of a drawing with 50,000 layers finds it at once.
  std::unordered_set<std::wstring> recorded_;
};

}  // namespace brimlo::editor
