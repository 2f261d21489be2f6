// color_answer.cpp - reading a colour dialog's answer.
#include "ui/color_answer.h"

#include <cwchar>
#include <string>

namespace brimlo::ui {

// Tries the text as three numbers, then as a single index, and writes to color only once the
// numbers are in range.
bool parse_color_answer(std::wstring_view text, BmCmColor& color) {
  std::wstring s(text);
  int r = 0, g = 0, b = 0;
  wchar_t tail = 0;
  // The tail conversion raises the count to 4 for "1,2,3x", so trailing text is refused.
  if (std::swscanf(s.c_str(), L"%d,%d,%d%lc", &r, &g, &b, &tail) == 3 && r >= 0 && r <= 255 && g >= 0 && g <= 255 &&
      b >= 0 && b <= 255) {
    color.setRGB(static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b));
    return true;
  }
  wchar_t* end = nullptr;
  // Empty text leaves end null, which the next test refuses.
  long index = s.empty() ? 0 : std::wcstol(s.c_str(), &end, 10);
  if (end && *end == L'\0' && index >= 1 && index <= 255) {
    color.setColorIndex(static_cast<std::int16_t>(index));
    return true;
  }
  return false;
}

}  // namespace brimlo::ui
