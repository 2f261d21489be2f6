// Natural order of layer names: digit runs by value, case ignored, total order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "brimlo/bm_ut_text.h"
#include "support/natural_order.h"

namespace {

using brimlo::text::compare_natural;

int sign(int v) { return (v > 0) - (v < 0); }

TEST(TextNaturalOrder, ComparesDigitRunsByValueIgnoringCase) {
  const struct {
    const wchar_t* a;
    const wchar_t* b;
    int order;
  } cases[] = {
      {L"L2", L"L10", -1},
      {L"L10", L"L10", 0},
      {L"", L"", 0},
      {L"", L"A", -1},
      {L"L", L"L1", -1},  // a prefix first
      {L"WALL", L"WALLS", -1},
      {L"a2", L"B1", -1},  // by the fold, not by code point
      {L"wall10", L"WALL9", 1},
      {L"Wall", L"wall", -1},  // equal ignoring case: then by code point
      {L"WALL", L"Wall", -1},
      {L"L99999999999999999999", L"L100000000000000000000", -1},  // beyond 64 bits
      {L"L123456789012345678901234567891", L"L123456789012345678901234567890", 1},
      {L"L2", L"L02", -1},  // equal values: fewer leading zeros first
      {L"L02", L"L002", -1},
      {L"L0", L"L00", -1},
      {L"L02", L"L3", -1},
      {L"L02B", L"L2A", 1},  // a later difference outweighs leading zeros
      {L"L02a", L"L2A", 1},
      {L"L1", L"LA", -1},
      {L"L1.5", L"L1.10", -1},
      {L"10-A", L"9-B", 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sign(compare_natural(c.a, c.b)), c.order)
        << testing::PrintToString(std::wstring(c.a)) << " vs " << testing::PrintToString(std::wstring(c.b));
    EXPECT_EQ(sign(compare_natural(c.b, c.a)), -c.order)
        << testing::PrintToString(std::wstring(c.b)) << " vs " << testing::PrintToString(std::wstring(c.a));
  }
}

TEST(TextNaturalOrder, SortsLayerNames) {
  std::vector<std::wstring> names = {L"L10", L"l2", L"L02", L"L1", L"L2", L"Layer", L"L", L"L10a", L"l10"};
  std::sort(names.begin(), names.end(),
            [](const std::wstring& a, const std::wstring& b) { return compare_natural(a, b) < 0; });
  const std::vector<std::wstring> sorted = {L"L", L"L1", L"L2", L"l2", L"L02", L"L10", L"l10", L"L10a", L"Layer"};
  EXPECT_EQ(names, sorted);
}

TEST(TextNaturalOrder, PublicCallSortsNullFirst) {
  EXPECT_LT(bmedLayerNameCompareNatural(nullptr, L""), 0);
  EXPECT_GT(bmedLayerNameCompareNatural(L"", nullptr), 0);
  EXPECT_EQ(bmedLayerNameCompareNatural(nullptr, nullptr), 0);
  EXPECT_LT(bmedLayerNameCompareNatural(L"L9", L"l10"), 0);
}

}  // namespace
