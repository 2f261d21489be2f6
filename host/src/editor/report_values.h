// report_values.h - the named values that modules record for a drawing,
// which a batch run's report writes as columns of the drawing's row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brimlo::editor {

/// Columns in the order first given, each with its values in the order
/// added, every value once.
class ReportValues {
 public:
  using Column = std::pair<std::wstring, std::vector<std::wstring>>;

  /// Adds a column with no values yet, when it is new.
  void declare(std::wstring_view column);
  void add(std::wstring_view column, std::wstring_view value);
  const std::vector<Column>& columns() const { return columns_; }
  /// Whether values are kept at all: a run that writes no report gives them
  /// nowhere, and a translation of 50,000 layers would record as many.
  bool collecting() const { return collecting_; }
  void set_collecting(bool collecting) { collecting_ = collecting; }

 private:
  /// The values of one column by hash, so that a value is found in constant
  /// time and kept once: in each slot the high half of the value's hash and
  /// its number in the column plus one; 0 is free. Numbers, not pointers, so
  /// that a copy of the values finds its own.
  struct Seen {
    std::vector<std::uint64_t> slots;
  };
  std::size_t column_named(std::wstring_view name);
  std::vector<Column> columns_;
  std::vector<Seen> seen_;  ///< of each column
  std::size_t last_ = 0;    ///< the column named last: a module records many values to one
  bool collecting_ = true;
};

}  // namespace brimlo::editor
