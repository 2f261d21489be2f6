// mapping_rows_test.cpp - what the Mappings list shows of each mapping, in
// both plot-style modes and both line-weight units, and how its column
// headers sort it.
#include "brimlo/bm_db_database.h"
#include "brimlo/bm_ed.h"
#include "main_dialog_fixture.h"

namespace {

using fixture::MainDialogTest;

// LWUNITS is 1 for millimetres and 0 for inches. A failing ASSERT leaves only this helper, not the
// step that called it.
void set_lwunits(int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  ASSERT_EQ(bmedSetVar(L"LWUNITS", &rb), RTNORM);
}

class MappingRowsTest : public MainDialogTest {
 protected:
  // Line weights count hundredths of a millimetre, so 25 is 0.25 mm, and -3 is the default weight.
  // The transparency carries an alpha value, 255 for opaque, while the list shows a percentage.
  static CLyrRcd* target(CStratmap& d, const wchar_t* name, int lineWeight, BmCmTransparency transparency,
                         const wchar_t* plotStyle, int color = 1, const wchar_t* linetype = L"Continuous") {
    CLyrRcd* t = add_target(d, name, color, linetype);
    t->m_lineWeight = lineWeight;
    t->m_transparency = transparency;
    t->m_plotStyle = plotStyle;
    return t;
  }
};

std::string narrow(const wchar_t* text) { return brimlo::text::narrow(text); }

TEST_F(MappingRowsTest, RowsShowTheTargetsColourLineWeightTransparencyAndPlotStyle) {
  const std::string byColor = narrow(bmdbGetReservedString(BmDb::kByColor));
  const std::string defaultWeight = narrow(bmdbGetReservedString(BmDb::kDefault));
  for (const char* drawing : {"lists.dxf", "lists_ctb.dxf"}) {
    SCOPED_TRACE(drawing);
    // With colour-dependent plot styles the last column reads the reserved by-colour name in every
    // row, even where m_plotStyle is set.
    const bool colorDependent = std::string(drawing) == "lists_ctb.dxf";
    open_fixture(drawing);
    step(L"map", [](CStratmap& d) {
      BmCmTransparency byLayer;
      set_lwunits(1);
      map_row(d, L"a1", target(d, L"T1", 25, BmCmTransparency(255), L"Style1"));
      // Alpha 128 here and 127 for T3 lie on either side of one half: 127 / 255 is 49.8 % and
      // shows as 49, 128 / 255 is 50.2 % and shows as 50. The percentage is cut off, not rounded.
      CLyrRcd* trueColor = target(d, L"T2", -3, BmCmTransparency(128), L"Style2");
      trueColor->m_color.setRGB(10, 20, 30);
      map_row(d, L"b7", trueColor);
      map_row(d, L"L2", target(d, L"T3", 50, BmCmTransparency(127), L"", 200, L"CENTER"));
      // A change of units reaches only the rows written after it.
      set_lwunits(0);
      map_row(d, L"L10", target(d, L"T4", 100, BmCmTransparency(0), L"", 7));
      map_row(d, L"spare", target(d, L"T5", 25, byLayer, L""));
    });
    const std::string style1 = colorDependent ? byColor : "Style1";
    const std::string style2 = colorDependent ? byColor : "Style2";
    const std::string none = colorDependent ? byColor : "";
    // The rows are quoted because they hold blanks, so the inch mark needs its own escape. 100
    // hundredths of a millimetre come to 0.039 inch and 25 to 0.010.
    script("expect rows 1009 \"a1|T1|1|Continuous|0.25 mm|0|" + style1 + "\" \"b7|T2|10,20,30|Continuous|" +
           defaultWeight + "|49|" + style2 + "\" \"L2|T3|200|CENTER|0.50 mm|50|" + none +
           "\" \"L10|T4|7|Continuous|0.039\\\"|100|" + none + "\" \"spare|T5|1|Continuous|0.010\\\"|0|" + none +
           "\"\nclick 2\n");
    EXPECT_EQ(run_stratmap(), "");
    session_.close_document(session_.current());
  }
}

TEST_F(MappingRowsTest, ColumnClicksSortAscendingThenDescendingWithSourceNamesBreakingTies) {
  open_fixture("lists.dxf");
  step(L"map", [](CStratmap& d) {
    CLyrRcd* a = target(d, L"T-A", 25, BmCmTransparency(255), L"Style1", 1, L"CONTINUOUS");
    CLyrRcd* b = target(d, L"T-B", 13, BmCmTransparency(128), L"Style2", 5, L"DASHED");
    CLyrRcd* c = target(d, L"T-C", -3, BmCmTransparency(0), L"Plain", 1, L"CENTER");
    c->m_color.setRGB(1, 2, 3);
    map_row(d, L"a1", b);
    map_row(d, L"b7", c);
    map_row(d, L"L2", a);
    map_row(d, L"L10", a);
  });
  // Rows L2 and L10 share target T-A and so tie in columns 1 to 6. L10 stays ahead of L2 there in
  // both directions, although column 0 ascending puts L2 before L10. Ascending, a true colour
  // precedes the indexed ones, the default weight (-3) precedes 13 and 25, and transparency goes
  // by percentage, not alpha: 0, 49, 100.
  struct Click {
    int column;
    const char* order;
  };
  // Column 0 starts as the sorted column, so its first click sorts descending.
  const Click clicks[] = {
      {0, "L10 L2 b7 a1"}, {0, "a1 b7 L2 L10"}, {1, "L10 L2 a1 b7"}, {1, "b7 a1 L10 L2"},
      {2, "b7 L10 L2 a1"}, {2, "a1 L10 L2 b7"}, {3, "b7 L10 L2 a1"}, {3, "a1 L10 L2 b7"},
      {4, "b7 a1 L10 L2"}, {4, "L10 L2 a1 b7"}, {5, "L10 L2 a1 b7"}, {5, "b7 a1 L10 L2"},
      {6, "b7 L10 L2 a1"}, {6, "a1 L10 L2 b7"}, {6, "b7 L10 L2 a1"},
  };
  std::string steps;
  for (const Click& c : clicks)
    steps += "colclick 1009 " + std::to_string(c.column) + "\nexpect items 1009 " + c.order + "\n";
  script(steps + "click 2\n");
  EXPECT_EQ(run_stratmap(), "");
}

}  // namespace
