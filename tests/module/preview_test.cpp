// preview_test.cpp - the ViewLayers preview while moving through the main
// dialog's lists: which layers are on for a selection in each list and for
// the focus moving between them, and a frozen layer regenerated only the
// first time it is shown.
#include "main_dialog_fixture.h"

namespace {

using fixture::MainDialogTest;

/// "expect layer" steps: the named layers on, every other listed one off.
std::string only_on(std::initializer_list<const char*> on) {
  std::string steps;
  for (const char* name : {"0", "a1", "b7", "L2", "L10", "spare", "unused"}) {
    bool shown = false;
    for (const char* o : on) shown = shown || std::string(o) == name;
    steps += std::string("expect layer ") + name + (shown ? " on\n" : " off\n");
  }
  return steps;
}

class PreviewTest : public MainDialogTest {
 protected:
  /// T-A with L2 and L10 mapped, B7 without mappings.
  void map_two() {
    step(L"map", [](CStratmap& d) {
      CLyrRcd* a = add_target(d, L"T-A", 3);
      add_target(d, L"B7", 4);
      map_row(d, L"L2", a);
      map_row(d, L"L10", a);
      d.FillToList();
      d.FillFromList(false);
    });
  }
};

TEST_F(PreviewTest, TheDrawingShowsWhatIsSelectedInTheActiveList) {
  open_fixture("lists.dxf");
  store(L"ViewLayers", 1);
  map_two();
  // From: 0 a1 b7 Defpoints spare unused; Mappings: L2, L10; To: B7 T-A.
  // Rebuilding the From list dropped its selection, so "0" stays on until a
  // rule hides it.
  script(only_on({"0"}) + "select 1017 2\n" + only_on({"0", "b7"}) + "ctrl 1017 1\n" + only_on({"0", "a1", "b7"}) +
         "select 1019 1\n" + only_on({"L2", "L10"}) + "select 1019 0\n" + only_on({}) + "select 1009 1\n" +
         only_on({"L10"}) + "focus 1017\n" + only_on({"a1", "b7"}) + "focus 1019\n" + only_on({}) +
         "focus 1009\n" + only_on({"L10"}) + "click 2\n");
  EXPECT_EQ(run_stratmap(), "");
  // Leaving puts every layer back as it was.
  EXPECT_TRUE(layer(L"L10").off);
  EXPECT_FALSE(layer(L"b7").off);
}

TEST_F(PreviewTest, WithThePreviewOffTheListsChangeNoLayer) {
  open_fixture("lists.dxf");
  map_two();
  script("select 1017 2\nselect 1019 1\nselect 1009 0\nfocus 1017\n" + only_on({"0", "a1", "b7", "L2", "spare", "unused"}) +
         "click 2\n");
  EXPECT_EQ(run_stratmap(), "");
}

TEST_F(PreviewTest, AFrozenLayerIsRegeneratedOnlyTheFirstTimeItIsShown) {
  open_fixture("lists.dxf");
  store(L"ViewLayers", 1);
  std::vector<int> updates;
  auto count = [&](const wchar_t* name) {
    driver_.add_step(name, [&] {
      updates.push_back(driver_.display_updates());
      return brimlo::ui::Outcome{};
    });
  };
  // L2 (index 4) was frozen; b7 (index 2) was not.
  count(L"before");
  script("select 1017 4\n");
  count(L"L2 first shown");
  script("select 1017 2\n");
  count(L"b7 shown");
  script("select 1017 4\n");
  count(L"L2 shown again");
  script("expect layer L2 on\nexpect layer L2 thawed\nclick 2\n");
  ASSERT_EQ(run_stratmap(), "");
  ASSERT_EQ(updates.size(), 4u);
  const int first = updates[1] - updates[0];
  const int again = updates[3] - updates[2];
  // The first showing also updates L2's one object.
  EXPECT_EQ(first, again + 1);
  EXPECT_EQ(updates[2] - updates[1], again);
  EXPECT_TRUE(layer(L"L2").frozen);
}

}  // namespace

namespace {

TEST_F(PreviewTest, ThePreviewSwitchedOnLaterShowsAFrozenLayerToo) {
  open_fixture("lists.dxf");
  script(R"(expect layer L2 frozen
click 1007
wait BmStratmap:Settings
click 1008
click 1
wait BmStratmap
select 1017 4
expect layer L2 on
expect layer L2 thawed
click 2
)");
  EXPECT_EQ(run_stratmap(), "");
  EXPECT_TRUE(layer(L"L2").frozen);
}

}  // namespace
