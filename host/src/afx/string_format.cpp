// string_format.cpp - CString's printf-style formatting and string-table loading.
#include <cstdarg>
#include <vector>

#include "afx/extension_chain.h"
#include "brimlo/afx_module.h"
#include "brimlo/afx_string.h"
#include "brimlo/win_resources.h"
#include "support/wide_format.h"

void CString::FormatV(LPCWSTR format, va_list args) {
  // formatted apart first: an argument may be this string's own text
  text_.assign(brimlo::text::format_wide(format, args));
}

void CString::AppendFormatV(LPCWSTR format, va_list args) { text_.append(brimlo::text::format_wide(format, args)); }

void CString::FormatArgs(bool append, LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  if (append) {
    AppendFormatV(format, args);
  } else {
    FormatV(format, args);
  }
  va_end(args);
}

BOOL CString::LoadString(UINT id) {
  std::vector<wchar_t> buffer(256);
  for (HINSTANCE library : brimlo::afx::resource_search_order()) {
    int copied = LoadStringW(library, id, buffer.data(), static_cast<int>(buffer.size()));
    // a full buffer may have cut the entry short: retry with a larger one
    while (copied == static_cast<int>(buffer.size()) - 1) {
      buffer.resize(buffer.size() * 2);
      copied = LoadStringW(library, id, buffer.data(), static_cast<int>(buffer.size()));
    }
    if (copied > 0) {
      text_.assign(std::wstring_view(buffer.data(), static_cast<std::size_t>(copied)));
      return TRUE;
    }
  }
  return FALSE;
}
