// dialog_store.cpp - dialog data through the public profile-store calls, so
// that it is found exactly where a module looks for it. Column widths are one
// string value per list below the dialog's key: "<scale in percent>:<w>,<w>,...",
// free of the locale's number format.
#include "dialog_library/dialog_store.h"

#include <cmath>
#include <cwchar>

#include "brimlo/bm_registry.h"
#include "profile/profiles.h"

namespace brimlo::uilib {

namespace {

// Keeps each dialog's data under a registry path that dialog_key builds from the product root, the
// current profile and the dialog's name. The functions that read and write call it first and stop
// at an empty key, so an unnamed dialog never reaches the registry. DWORD values sit on the
// dialog's own key. Column widths pass through format_widths on the way out and parse_widths on
// the way back, and at_scale then fits them to the display in use.
constexpr const wchar_t* kColumns = L"\\ColumnWidths";
constexpr int kMaxColumns = 64;

// Creates the key before setting the value, so a dialog's first write needs no preparation. For
// REG_SZ, bytes must include the terminating null.
bool write_value(const std::wstring& key_path, const wchar_t* name, DWORD type, const BYTE* data, DWORD bytes) {
  HKEY key = nullptr;
  if (bmRegCreateKeyEx(HKEY_CURRENT_USER, key_path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  bool ok = bmRegSetValueEx(key, name, 0, type, data, bytes) == ERROR_SUCCESS;
  bmRegCloseKey(key);
  return ok;
}

// A scale of 1.25 with widths 100 and 80 gives "125:100,80"; a list without columns gives only
// "125:".
std::wstring format_widths(const ColumnWidths& columns) {
  std::wstring text = std::to_wstring(std::lround(columns.scale * 100)) + L':';
  for (std::size_t i = 0; i < columns.widths.size(); ++i) {
    if (i) text += L',';
    text += std::to_wstring(columns.widths[i]);
  }
  return text;
}

// Works on local values and assigns columns only at the end, so a refused text leaves the caller's
// widths as they were.
bool parse_widths(const std::wstring& text, ColumnWidths& columns) {
  std::size_t colon = text.find(L':');
  if (colon == std::wstring::npos) return false;
  wchar_t* end = nullptr;
  std::wstring scale_text = text.substr(0, colon);
  long percent = std::wcstol(scale_text.c_str(), &end, 10);
  // *end is nonzero when anything follows the digits, as in "12x". The lower bound also keeps the
  // scale above zero, which at_scale divides by.
  if (scale_text.empty() || *end || percent < 25 || percent > 1000) return false;
  double scale = percent / 100.0;
  std::vector<int> widths;
  std::size_t pos = colon + 1;
  while (pos < text.size()) {
    std::size_t comma = text.find(L',', pos);
    std::wstring item = text.substr(pos, comma == std::wstring::npos ? std::wstring::npos : comma - pos);
    long width = std::wcstol(item.c_str(), &end, 10);
    // An empty item parses as 0, which is a permitted width, so only the emptiness test refuses
    // "100:50,,80". The count is tested before the push: 64 widths pass, a 65th fails the whole
    // text.
    if (item.empty() || *end || width < 0 || width > 100000 || widths.size() == kMaxColumns) return false;
    widths.push_back(static_cast<int>(width));
    if (comma == std::wstring::npos) break;
    pos = comma + 1;
  }
  columns.scale = scale;
  columns.widths = std::move(widths);
  return true;
}

}  // namespace

std::wstring dialog_key(const std::wstring& dialog_name) {
  if (dialog_name.empty()) return {};
  return std::wstring(profile::product_root_key()) + L"\\Profiles\\" + profile::current_profile() + L"\\Dialogs\\" +
         dialog_name;
}

bool read_dialog_value(const std::wstring& dialog_name, const std::wstring& value_name, std::uint32_t& value) {
  std::wstring key = dialog_key(dialog_name);
  if (key.empty()) return false;
  DWORD data = 0, bytes = sizeof data;
  if (bmRegGetValue(HKEY_CURRENT_USER, key.c_str(), value_name.c_str(), RRF_RT_REG_DWORD, nullptr, &data, &bytes) !=
      ERROR_SUCCESS)
    return false;
  value = data;
  return true;
}

bool write_dialog_value(const std::wstring& dialog_name, const std::wstring& value_name, std::uint32_t value) {
  std::wstring key = dialog_key(dialog_name);
  if (key.empty()) return false;
  DWORD data = value;
  return write_value(key, value_name.c_str(), REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
}

std::vector<int> ColumnWidths::at_scale(double display_scale) const {
  std::vector<int> out;
  // A width of 100 stored at scale 1.25 becomes 100 * 2.0 / 1.25 = 160 at scale 2.0.
  for (int w : widths) out.push_back(static_cast<int>(std::lround(w * display_scale / scale)));
  return out;
}

bool read_column_widths(const std::wstring& dialog_name, int list_id, ColumnWidths& columns) {
  std::wstring key = dialog_key(dialog_name);
  if (key.empty()) return false;
  key += kColumns;
  // Large enough for whatever write_column_widths stores: 64 widths of at most 11 characters and a
  // comma each make 768, plus the scale.
  wchar_t text[1024];
  DWORD bytes = sizeof text;
  if (bmRegGetValue(HKEY_CURRENT_USER, key.c_str(), std::to_wstring(list_id).c_str(), RRF_RT_REG_SZ, nullptr, text,
                    &bytes) != ERROR_SUCCESS)
    return false;
  return parse_widths(text, columns);
}

bool write_column_widths(const std::wstring& dialog_name, int list_id, const ColumnWidths& columns) {
  std::wstring key = dialog_key(dialog_name);
  // More columns than kMaxColumns are refused here because parse_widths would reject the text when
  // it is read back.
  if (key.empty() || columns.widths.size() > kMaxColumns) return false;
  key += kColumns;
  std::wstring text = format_widths(columns);
  return write_value(key, std::to_wstring(list_id).c_str(), REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

}  // namespace brimlo::uilib
