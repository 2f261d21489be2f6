// number_text.cpp - parsing and range checks of whole numbers.
#include "dialog_library/number_text.h"

namespace brimlo::uilib {

// Turns typed text into an int by hand and words the refusal for integer_problem, which adds the
// range check. Blanks, separators and a sign without digits are refused, and value is written only
// on success.
bool parse_integer(const std::wstring& text, int& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
  if (i == text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < L'0' || text[i] > L'9') return false;
    v = v * 10 + (text[i] - L'0');
    // Tested after each digit, so v cannot overflow however long the text is. The limit applies to
    // the digits without their sign, so -2147483647 is the lowest value accepted.
    if (v > 2147483647LL) return false;
  }
  value = static_cast<int>(negative ? -v : v);
  return true;
}

std::wstring integer_problem(const std::wstring& text, int minimum, int maximum) {
  int value = 0;
  std::wstring range = L"from " + std::to_wstring(minimum) + L" to " + std::to_wstring(maximum);
  if (!parse_integer(text, value)) return L"\"" + text + L"\" is not a whole number; enter one " + range + L".";
  if (value < minimum || value > maximum) return L"Enter a whole number " + range + L".";
  return {};
}

}  // namespace brimlo::uilib
