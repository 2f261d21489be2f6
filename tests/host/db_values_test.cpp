// Value types: colours, transparency, line weights, reserved names and the
// texts of statuses.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "brimlo/brimlo_db.h"
#include "support/text.h"

namespace {

// The answer of setColorIndex is dropped, so callers must stay within 0 to 256; a refused index
// would hand back the default colour unchanged.
BmCmColor index_color(std::int16_t i) {
  BmCmColor c;
  c.setColorIndex(i);
  return c;
}

BmCmColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  BmCmColor c;
  c.setRGB(r, g, b);
  return c;
}

// The RGB value has to be set first, because setNames is refused on a colour that is not a true
// colour.
BmCmColor book(std::uint8_t r, const wchar_t* name, const wchar_t* bookName) {
  BmCmColor c = rgb(r, 0, 0);
  c.setNames(name, bookName);
  return c;
}

// A book name wins over the RGB numbers, and the numbers are shown only when there is none.
// Indexes 0 and 256 show as the words for block and layer, 1 to 7 as colour names and the rest as
// digits.
TEST(Values, ColorNameForDisplay) {
  struct Case {
    BmCmColor color;
    const wchar_t* expected;
  };
  const Case cases[] = {
      {BmCmColor(), L"BYLAYER"},  // the default colour
      {index_color(0), L"BYBLOCK"},
      {index_color(256), L"BYLAYER"},
      {index_color(1), L"red"},
      {index_color(2), L"yellow"},
      {index_color(3), L"green"},
      {index_color(4), L"cyan"},
      {index_color(5), L"blue"},
      {index_color(6), L"magenta"},
      {index_color(7), L"white"},
      {index_color(8), L"8"},  // no names beyond 7
      {index_color(255), L"255"},
      {rgb(10, 200, 0), L"10,200,0"},
      {book(10, L"Sky", L"MYBOOK"), L"MYBOOK$Sky"},
      {book(10, L"Sky", L""), L"10,0,0"},  // an empty book name clears both
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(brimlo::text::narrow(c.expected));
    EXPECT_EQ(c.color.colorNameForDisplay(), c.expected);
  }
}

TEST(Values, ColorIndexAndMethod) {
  struct Case {
    std::int16_t index;
    bool accepted;
    BmCm::ColorMethod method;
  };
  const Case cases[] = {
      {0, true, BmCm::kByBlock},
      {1, true, BmCm::kByACI},
      {255, true, BmCm::kByACI},
      {256, true, BmCm::kByLayer},
      {-1, false, BmCm::kByColor},   // refused: the true colour stays
      {257, false, BmCm::kByColor},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Starting from a true colour makes a refused index visible: method and RGB must both be as
    // they were, while an accepted index replaces the method.
    BmCmColor color = rgb(1, 2, 3);
    EXPECT_EQ(color.setColorIndex(c.index), c.accepted);
    EXPECT_EQ(color.colorMethod(), c.method);
    EXPECT_EQ(color.isByACI(), c.method == BmCm::kByACI);
    EXPECT_EQ(color.isByColor(), !c.accepted);
    if (c.accepted) {
      EXPECT_EQ(color.colorIndex(), c.index);
    } else {
      // Red is the highest of the three bytes, so 1, 2, 3 reads as 0x010203.
      EXPECT_EQ(color.rgb(), 0x010203u);
    }
  }
}

TEST(Values, TrueAndBookColors) {
  BmCmColor c = rgb(255, 0, 0);
  EXPECT_TRUE(c.isByColor());
  EXPECT_FALSE(c.isByACI());
  EXPECT_EQ(c.rgb(), 0xFF0000u);
  EXPECT_EQ(c.colorIndex(), 1);  // the nearest index colour
  EXPECT_EQ(rgb(0x12, 0x34, 0x56).red(), 0x12);
  EXPECT_EQ(rgb(0x12, 0x34, 0x56).green(), 0x34);
  EXPECT_EQ(rgb(0x12, 0x34, 0x56).blue(), 0x56);
  // An index colour also answers rgb, with the value its index stands for: 5 is pure blue.
  EXPECT_EQ(index_color(5).rgb(), 0x0000FFu);
  EXPECT_EQ(index_color(7).rgb(), 0xFFFFFFu);

  BmCmColor aci = index_color(3);
  EXPECT_FALSE(aci.setNames(L"Sky", L"MYBOOK"));  // names only for true colours
  EXPECT_FALSE(aci.hasBookName());

  // Equality: method, then index or RGB and names.
  EXPECT_EQ(book(10, L"Sky", L"MYBOOK"), book(10, L"Sky", L"MYBOOK"));
  // Method and RGB agree here, so the colour name alone decides; on the next line it is having
  // names at all.
  EXPECT_NE(book(10, L"Sky", L"MYBOOK"), book(10, L"Sea", L"MYBOOK"));
  EXPECT_NE(book(10, L"Sky", L"MYBOOK"), rgb(10, 0, 0));
  EXPECT_NE(rgb(255, 0, 0), index_color(1));  // same look, other method
  EXPECT_NE(index_color(0), index_color(256));
  EXPECT_EQ(BmCmColor(), index_color(256));
  // Changing the method drops the names.
  BmCmColor named = book(10, L"Sky", L"MYBOOK");
  named.setColorMethod(BmCm::kByACI);
  EXPECT_FALSE(named.hasColorName());
}

TEST(Values, TransparencyBits) {
  // Runs setters on a fresh value and returns it, so that each row of the table can be written as
  // one expression.
  auto make = [](std::function<void(BmCmTransparency&)> f) {
    BmCmTransparency t;
    f(t);
    return t;
  };
  struct Case {
    const char* what;
    BmCmTransparency t;
    std::uint32_t bits;
    BmCmTransparency::transparencyMethod method;
    bool solid, clear;
  };
  // The top byte of the bits is the method (0 by layer, 1 by block, 2 by alpha) and the low byte
  // the alpha. The percentage counts transparency, so it runs against alpha: 0.0 gives 255, 1.0
  // gives 0, and 0.5 gives 127.5, rounded up to 128 or 0x80. A percentage above 1 is held at 1.
  const Case cases[] = {
      {"default", BmCmTransparency(), 0x00000000u, BmCmTransparency::kByLayer, false, false},
      {"by block", make([](auto& t) { t.setMethod(BmCmTransparency::kByBlock); }), 0x01000000u,
       BmCmTransparency::kByBlock, false, false},
      {"alpha 127", BmCmTransparency(127), 0x0200007Fu, BmCmTransparency::kByAlpha, false, false},
      {"opaque", make([](auto& t) { t.setAlphaPercent(0.0); }), 0x020000FFu, BmCmTransparency::kByAlpha, true, false},
      {"clear", make([](auto& t) { t.setAlphaPercent(1.0); }), 0x02000000u, BmCmTransparency::kByAlpha, false, true},
      {"half", make([](auto& t) { t.setAlphaPercent(0.5); }), 0x02000080u, BmCmTransparency::kByAlpha, false, false},
      {"beyond 100%", make([](auto& t) { t.setAlphaPercent(2.0); }), 0x02000000u, BmCmTransparency::kByAlpha, false,
       true},
      {"read from a file", make([](auto& t) { t.serializeIn(0x02000033u); }), 0x02000033u,
       BmCmTransparency::kByAlpha, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.t.serializeOut(), c.bits);
    EXPECT_EQ(c.t.method(), c.method);
    EXPECT_EQ(c.t.alpha(), c.bits & 0xFFu);
    EXPECT_EQ(c.t.isSolid(), c.solid);
    // By layer and by block have alpha 0 too but are not clear; solid and clear are answers for
    // the alpha method only.
    EXPECT_EQ(c.t.isClear(), c.clear);
    EXPECT_FALSE(c.t.isInvalid());
  }
  // Back from alpha to percentage: 1 - 51 / 255 = 0.8, compared with a tolerance because the
  // division is in floating point.
  EXPECT_NEAR(BmCmTransparency(51).alphaPercent(), 0.8, 1e-12);
  BmCmTransparency bad;
  // A method byte of 3 matches none of the three methods. The value is still taken in, and
  // isInvalid is how a caller finds out.
  bad.serializeIn(0x03000000u);
  EXPECT_TRUE(bad.isInvalid());
  // Equality compares method and alpha alike.
  EXPECT_NE(BmCmTransparency(), BmCmTransparency(0));
  // The rows are picked by position, 1 being by block and 2 alpha 127, so new rows belong at the
  // end of the table.
  EXPECT_NE(cases[1].t, BmCmTransparency());
  EXPECT_EQ(BmCmTransparency(127), cases[2].t);
  EXPECT_NE(BmCmTransparency(127), BmCmTransparency(128));
}

TEST(Values, LineWeights) {
  struct Case {
    std::int32_t weight;
    bool valid;
  };
  // Validity is a fixed set and not a range: 13 passes and 14 does not. The refused values sit
  // inside gaps or just past the ends, with 211 the largest weight and -3 the smallest.
  const Case cases[] = {
      {0, true},    {5, true},    {9, true},    {13, true},  {15, true},  {18, true},  {20, true},
      {25, true},   {30, true},   {35, true},   {40, true},  {50, true},  {53, true},  {60, true},
      {70, true},   {80, true},   {90, true},   {100, true}, {106, true}, {120, true}, {140, true},
      {158, true},  {200, true},  {211, true},  {-1, true},  {-2, true},  {-3, true},
      {1, false},   {10, false},  {14, false},  {212, false}, {-4, false}, {255, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weight);
    EXPECT_EQ(BmDb::isValidLineWeight(c.weight), c.valid);
  }
}

TEST(Values, ReservedStrings) {
  struct Case {
    BmDb::reservedStringEnumType kind;
    const wchar_t* localized;
    const wchar_t* global;
  };
  const Case cases[] = {
      {BmDb::kContinuous, L"Continuous", L"Continuous"},
      {BmDb::kDefPoints, L"Defpoints", L"Defpoints"},
      {BmDb::kDefault, L"Default", L"ByLineweightDefault"},  // the one name that differs
      {BmDb::kByColor, L"ByColor", L"ByColor"},
      {BmDb::kReservedStringCount, L"", L""},                // no such kind
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    // True asks for the localized text and false for the global one. A kind out of range must give
    // an empty string and not null, which EXPECT_STREQ tells apart.
    EXPECT_STREQ(bmdbGetReservedString(c.kind, true), c.localized);
    EXPECT_STREQ(bmdbGetReservedString(c.kind, false), c.global);
  }
}

TEST(Values, EveryStatusHasItsOwnText) {
  std::set<std::wstring> texts;
  int count = 0;
// BRIM_STATUS_LIST applies this to each of its entries, so a status added to the list is checked
// without a change here. The list passes three arguments; only the name is used, and the text is
// fetched through the public function. A failed insert into the set means that two statuses share
// a text.
#define CHECK_STATUS_TEXT(name, value, text)                                 \
  {                                                                          \
    SCOPED_TRACE(#name);                                                     \
    std::wstring t = brimErrorStatusText(Brim::name);                        \
    EXPECT_FALSE(t.empty());                                                 \
    EXPECT_NE(t, L"Unknown status");                                         \
    EXPECT_TRUE(texts.insert(t).second) << "shared text";                    \
    ++count;                                                                 \
  }
  BRIM_STATUS_LIST(CHECK_STATUS_TEXT)
#undef CHECK_STATUS_TEXT
  EXPECT_EQ(texts.size(), static_cast<std::size_t>(count));
  EXPECT_STREQ(brimErrorStatusText(static_cast<Brim::ErrorStatus>(14)), L"Unknown status");  // a gap in the values
  // A negative value must get the fallback text as well, not a read in front of the known ones.
  EXPECT_STREQ(brimErrorStatusText(static_cast<Brim::ErrorStatus>(-1)), L"Unknown status");
}

}  // namespace
