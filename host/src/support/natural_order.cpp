// natural_order.cpp - natural order of names: digit runs by value, ignoring case.
#include "support/natural_order.h"

#include "brimlo/bm_ut_text.h"
#include "support/text.h"

namespace brimlo::text {
namespace {

bool is_digit(wchar_t c) { return c >= L'0' && c <= L'9'; }

int sign(long long v) { return (v > 0) - (v < 0); }

// Unsigned, so that wchar_t values above the signed range still order by code point.
int compare_code(wchar_t a, wchar_t b) {
  return sign(static_cast<long long>(static_cast<char32_t>(a)) - static_cast<char32_t>(b));
}

}  // namespace

int compare_natural(std::wstring_view a, std::wstring_view b) {
  // Ties that decide only when the folded, numeric comparison finds no difference.
  int zeros_tie = 0;
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (is_digit(a[i]) && is_digit(b[j])) {
      std::size_t za = i, zb = j;
      while (za < a.size() && a[za] == L'0') ++za;
      while (zb < b.size() && b[zb] == L'0') ++zb;
      std::size_t ea = za, eb = zb;
      while (ea < a.size() && is_digit(a[ea])) ++ea;
      while (eb < b.size() && is_digit(b[eb])) ++eb;
      // Without leading zeros, a longer run is a larger value.
      if (ea - za != eb - zb) return ea - za < eb - zb ? -1 : 1;
      for (std::size_t k = 0; k < ea - za; ++k)
        if (a[za + k] != b[zb + k]) return a[za + k] < b[zb + k] ? -1 : 1;
      if (zeros_tie == 0 && za - i != zb - j) zeros_tie = za - i < zb - j ? -1 : 1;
      i = ea;
      j = eb;
      continue;
    }
    if (int c = compare_code(fold(a[i]), fold(b[j]))) return c;
    ++i;
    ++j;
  }
  if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
  if (zeros_tie) return zeros_tie;
  for (std::size_t k = 0; k < a.size() && k < b.size(); ++k)
    if (int c = compare_code(a[k], b[k])) return c;
  return sign(static_cast<long long>(a.size()) - static_cast<long long>(b.size()));
}

}  // namespace brimlo::text

int bmedLayerNameCompareNatural(const wchar_t* a, const wchar_t* b) {
  if (!a || !b) return (b == nullptr) - (a == nullptr);
  return brimlo::text::compare_natural(a, b);
}
