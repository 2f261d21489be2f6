// dialog_store.h - what dialogs keep for the user between runs: named DWORD
// values and the column widths of their lists, in the profile store under
// <product root>\Profiles\<current profile>\Dialogs\<dialog name>.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brimlo::uilib {

/// The key of a dialog's data below HKEY_CURRENT_USER; empty for an unnamed dialog.
std::wstring dialog_key(const std::wstring& dialog_name);

/// False when the dialog is unnamed, the value is absent or not a DWORD.
bool read_dialog_value(const std::wstring& dialog_name, const std::wstring& value_name, std::uint32_t& value);
/// Makes the key as needed; false when the dialog is unnamed or the store
/// cannot be written.
bool write_dialog_value(const std::wstring& dialog_name, const std::wstring& value_name, std::uint32_t value);

/// Column widths in pixels as they were stored, with the display scale they
/// were measured at.
struct ColumnWidths {
  double scale = 1.0;
  std::vector<int> widths;
  /// The widths at another display scale, to the nearest pixel.
  std::vector<int> at_scale(double display_scale) const;
};

bool read_column_widths(const std::wstring& dialog_name, int list_id, ColumnWidths& columns);
bool write_column_widths(const std::wstring& dialog_name, int list_id, const ColumnWidths& columns);

}  // namespace brimlo::uilib
