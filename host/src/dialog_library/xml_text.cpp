// xml_text.cpp - blank collapsing and ids of the definition files.
#include "dialog_library/xml_text.h"

namespace brimlo::uilib {

std::wstring collapsed(const std::wstring& text) {
  std::wstring out;
  bool blank = false;
  for (wchar_t c : text) {
    if (c == L' ' || c == L'\t' || c == L'\n' || c == L'\r') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += L' ';
    blank = false;
    out += c;
  }
  return out;
}

bool parse_id(const std::wstring& text, int& id) {
  if (text.empty() || text.size() > 5) return false;
  int value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
    value = value * 10 + (c - L'0');
  }
  if (value < 1 || value > 65535) return false;
  id = value;
  return true;
}

}  // namespace brimlo::uilib
