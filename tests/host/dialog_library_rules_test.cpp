// Rules of the dialog library that need no window: control placement on
// resize, symbol names, colour and line-weight entries.
#include <gtest/gtest.h>

#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_db_symbol_table_record.h"
#include "dialog_library/color_items.h"
#include "dialog_library/line_weight_items.h"
#include "dialog_library/resize_rules.h"
#include "dialog_library/symbol_names.h"
#include "support/text.h"

namespace {

using namespace brimlo::uilib;

TEST(ResizeRules, EachRuleAddsItsShareOfTheGrowth) {
  // Rules as a two-pane dialog gives them: a list that takes half the growth
  // in both directions, one that moves right by half and stretches, a button
  // that moves down by half then right by all, a bottom list that widens by
  // all and moves down and grows by half each.
  const std::vector<ResizeRule> rules = {{1, kWiden | kTaller, 50},
                                         {2, kMoveRight | kWiden | kTaller, 50},
                                         {3, kMoveDown, 50},
                                         {3, kMoveRight, 100},
                                         {4, kWiden, 100},
                                         {4, kMoveDown | kTaller, 50},
                                         {5, kMoveRight | kMoveDown, 100}};
  const Box original{10, 20, 110, 220};
  const struct {
    int id, dx, dy;
    Box expected;
  } cases[] = {
      {1, 100, 60, {10, 20, 160, 250}},  {2, 100, 60, {60, 20, 210, 250}},  {3, 100, 60, {110, 50, 210, 250}},
      {4, 100, 60, {10, 50, 210, 280}},  {5, 100, 60, {110, 80, 210, 280}}, {5, 0, 0, {10, 20, 110, 220}},
      {1, 3, 3, {10, 20, 112, 222}},      // 1.5 pixels: halves away from zero
      {2, -40, -40, {10, 20, 110, 220}},  // smaller than the template: the original layout
      {9, 100, 60, {10, 20, 110, 220}},   // no rule: stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "control " << c.id << " grown by " << c.dx << "," << c.dy);
    Box placed = place_control(original, rules, c.id, c.dx, c.dy);
    EXPECT_EQ(placed, c.expected) << placed.left << " " << placed.top << " " << placed.right << " " << placed.bottom;
  }
}

TEST(SymbolNames, RefusesWhatTheDrawingRefusesWithAReason) {
  const struct {
    std::wstring name;
    const wchar_t* reason;  // part of the message; null: accepted
  } cases[] = {
      {L"WALL", nullptr},
      {L"A-WALL 2 \u00e4", nullptr},
      {std::wstring(255, L'x'), nullptr},
      {L"", L"A name is required."},
      {std::wstring(256, L'x'), L"at most 255 characters; this one has 256"},
      {L" WALL", L"cannot begin or end with a blank"},
      {L"WALL ", L"cannot begin or end with a blank"},
      {L"A/B", L"cannot contain the character /"},
      {L"A*", L"cannot contain the character *"},
      {L"a=b", L"cannot contain the character ="},
      {L"x`", L"cannot contain the character `"},
  };
  BmDbLayerTableRecord record;
  for (const auto& c : cases) {
    SCOPED_TRACE(brimlo::text::narrow(c.name.substr(0, 20)));
    std::wstring problem = symbol_name_problem(c.name);
    if (c.reason)
      EXPECT_NE(problem.find(c.reason), std::wstring::npos) << brimlo::text::narrow(problem);
    else
      EXPECT_EQ(problem, L"");
    // The same verdict as the drawing database's own rule.
    EXPECT_EQ(record.setName(c.name.c_str()) == Brim::eOk, problem.empty());
  }
}

TEST(ColorItems, EntriesKeepTheirColourAndText) {
  BmCmColor red, index42, rgb, by_layer(BmCm::kByLayer), by_block(BmCm::kByBlock);
  red.setColorIndex(1);
  index42.setColorIndex(42);
  rgb.setRGB(10, 20, 30);
  const struct {
    BmCmColor color;
    const wchar_t* text;
  } cases[] = {
      {red, L"Red"}, {index42, L"Colour 42"}, {rgb, L"RGB 10,20,30"}, {by_layer, L"ByLayer"}, {by_block, L"ByBlock"}};
  for (const auto& c : cases) {
    EXPECT_EQ(color_item_text(c.color), c.text);
    EXPECT_EQ(unpack_color(pack_color(c.color)), c.color) << brimlo::text::narrow(c.text);
    EXPECT_NE(pack_color(c.color), kChooseColorData);
  }
}

TEST(ColorItems, RecentColoursAreNewestFirstWithoutStandardOnes) {
  clear_recent_colors();
  std::vector<BmCmColor> colors(12);
  for (int i = 0; i < 12; ++i) colors[i].setColorIndex(static_cast<std::int16_t>(10 + i));
  BmCmColor yellow;
  yellow.setColorIndex(2);
  note_recent_color(yellow);
  note_recent_color(BmCmColor(BmCm::kByLayer));
  EXPECT_TRUE(recent_colors().empty());
  for (const BmCmColor& c : colors) note_recent_color(c);
  ASSERT_EQ(recent_colors().size(), kMaxRecentColors);
  EXPECT_EQ(recent_colors().front().colorIndex(), 21);
  EXPECT_EQ(recent_colors().back().colorIndex(), 14);
  note_recent_color(colors[7]);  // index 17, already there: moves to the front
  EXPECT_EQ(recent_colors().front().colorIndex(), 17);
  EXPECT_EQ(recent_colors().size(), kMaxRecentColors);
  clear_recent_colors();
}

TEST(LineWeightItems, TextsInTheUsersUnits) {
  const struct {
    std::int32_t weight;
    int lwunits;
    const wchar_t* text;
  } cases[] = {{25, 1, L"0.25 mm"},  {0, 1, L"0.00 mm"},  {211, 1, L"2.11 mm"}, {25, 0, L"0.010\""},
               {211, 0, L"0.083\""}, {-3, 1, L"Default"}, {-1, 0, L"ByLayer"},  {-2, 1, L"ByBlock"}};
  for (const auto& c : cases) EXPECT_EQ(line_weight_text(c.weight, c.lwunits), c.text) << c.weight;
  EXPECT_EQ(standard_line_weights().size(), 24u);
}

}  // namespace
