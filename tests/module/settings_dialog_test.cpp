// settings_dialog_test.cpp - the settings dialog opened by the main dialog's
// settings button: the six settings taken and stored on OK only, and the
// preview brought in line with ViewLayers however the dialog closes.
#include "entry/resource_access.h"
#include "main_dialog_fixture.h"

namespace {

using fixture::MainDialogTest;

/// Stored name and check box of each setting, in the main dialog's member order.
struct Setting {
  const wchar_t* name;
  const char* box;
};
const Setting kSettings[] = {{L"ViewLayers", "1008"},          {L"ColorBylayer", "1013"}, {L"LtypeBylayer", "1014"},
                             {L"TransparencyBylayer", "1037"}, {L"TransBlocks", "1015"},  {L"WriteLog", "1002"}};

std::vector<unsigned> settings_of(const CStratmap& d) {
  return {d.m_viewLayers, d.m_colorBylayer, d.m_ltypeBylayer, d.m_transparencyBylayer, d.m_transBlocks, d.m_writeLog};
}

void store_all(const std::vector<DWORD>& values, void (*store)(const wchar_t*, DWORD)) {
  for (std::size_t i = 0; i < values.size(); ++i) store(kSettings[i].name, values[i]);
}

TEST_F(MainDialogTest, SettingsOkTakesAndStoresEveryCheckBox) {
  open_fixture("lists.dxf");
  // Values other than 0 and 1 check their box; OK stores the box's state.
  store_all({0, 2, 0, 1, 7, 1}, &MainDialogTest::store);
  std::vector<unsigned> after;
  script(R"(click 1007
wait BmStratmap:Settings
expect unchecked 1008
expect checked 1013
expect unchecked 1014
expect checked 1037
expect checked 1015
expect checked 1002
click 1008
click 1014
click 1037
click 1002
click 1
wait BmStratmap
)");
  step(L"read", [&](CStratmap& d) { after = settings_of(d); });
  script("click 2\n");
  ASSERT_EQ(run_stratmap(), "");
  EXPECT_EQ(after, (std::vector<unsigned>{1, 1, 1, 0, 1, 0}));
  const std::vector<long long> expected{1, 1, 1, 0, 1, 0};
  for (std::size_t i = 0; i < std::size(kSettings); ++i)
    EXPECT_EQ(stored(kSettings[i].name), expected[i]) << brimlo::text::narrow(kSettings[i].name);
}

TEST_F(MainDialogTest, SettingsCancelAndTheCloseBoxChangeNothingButThePreviewPassRuns) {
  for (const char* leave : {"click 2", "close"}) {
    SCOPED_TRACE(leave);
    open_fixture("lists.dxf");
    store_all({1, 0, 1, 0, 1, 2}, &MainDialogTest::store);
    std::vector<unsigned> before, after;
    step(L"show a layer the From list does not select", [&](CStratmap& d) {
      before = settings_of(d);
      ShowLayer(source(d, L"a1"));
    });
    std::string steps = "expect layer a1 on\nclick 1007\nwait BmStratmap:Settings\n";
    for (const Setting& s : kSettings) steps += std::string("click ") + s.box + "\n";
    steps += "click 57670\nexpect help " + brimlo::text::narrow(LoadResourceString(4).GetString()) + "\n" + leave +
             "\nwait BmStratmap\nexpect layer a1 off\n";
    script(steps);
    step(L"read", [&](CStratmap& d) { after = settings_of(d); });
    script("click 2\n");
    ASSERT_EQ(run_stratmap(), "");
    EXPECT_EQ(after, before);
    const std::vector<long long> unchanged{1, 0, 1, 0, 1, 2};
    for (std::size_t i = 0; i < std::size(kSettings); ++i)
      EXPECT_EQ(stored(kSettings[i].name), unchanged[i]) << brimlo::text::narrow(kSettings[i].name);
    session_.close_document(session_.current());
  }
}

TEST_F(MainDialogTest, ThePreviewSwitchedOffShowsEverySourceLayerAgain) {
  open_fixture("lists.dxf");
  store(L"ViewLayers", 1);
  step(L"map b7", [](CStratmap& d) {
    map_row(d, L"b7", add_target(d, L"T", 1));
    d.FillFromList(false);
  });
  // The mapped layer is no longer listed and is shown as well.
  script(R"(expect layer b7 off
expect layer a1 off
click 1007
wait BmStratmap:Settings
click 1008
click 1
wait BmStratmap
expect layer b7 on
expect layer a1 on
expect layer L10 on
expect layer spare on
click 2
)");
  ASSERT_EQ(run_stratmap(), "");
  EXPECT_EQ(stored(L"ViewLayers"), 0);
}

TEST_F(MainDialogTest, ThePreviewSwitchedOnShowsTheSelectedLayersAndFocusesTheFromList) {
  open_fixture("lists.dxf");
  bool listFocused = false;
  script(R"(select 1017 name:a1 name:unused
click 1007
wait BmStratmap:Settings
click 1008
click 1
wait BmStratmap
expect layer a1 on
expect layer unused on
expect layer b7 off
expect layer 0 off
expect layer L10 off
)");
  step(L"focus", [&](CStratmap& d) {
    CWnd* focus = CWnd::GetFocus();
    listFocused = focus && focus->m_hWnd == d.m_listFrom.m_hWnd;
  });
  script("click 2\n");
  ASSERT_EQ(run_stratmap(), "");
  EXPECT_TRUE(listFocused);
  EXPECT_EQ(stored(L"ViewLayers"), 1);
}

TEST_F(MainDialogTest, ThePreviewSwitchedOnKeepsTheFocusedItemAndTheUnlistedLayersShown) {
  open_fixture("lists.dxf");
  step(L"map spare", [](CStratmap& d) {
    map_row(d, L"spare", add_target(d, L"T", 1));
    d.FillFromList(false);
  });
  // b7 keeps the focus without the selection. The settings are opened while
  // the From list has the focus, so that nothing but the settings pass acts
  // on the layers: the list is not focused anew.
  script("select 1017 name:b7\nctrl 1017 name:b7\nexpect selected 1017\n");
  step(L"settings", [](CStratmap& d) { d.OnSettings(); });
  script(R"(wait BmStratmap:Settings
click 1008
click 1
)");
  script(R"(expect layer b7 on
expect layer 0 off
expect layer a1 off
expect layer unused off
expect layer spare on
expect layer XR|dep on
click 2
)");
  ASSERT_EQ(run_stratmap(), "");
}

}  // namespace
