// main_dialog_test.cpp - the STRATMAP dialog under the headless driver: the
// settings in the profile, the From list, leaving by Cancel and the close
// box, the Mappings rows and their sorting, and help.
#include "brimlo/bm_db_database.h"
#include "entry/resource_access.h"
#include "main_dialog_fixture.h"

namespace {

using fixture::MainDialogTest;

// Listed in the order settings_of returns the members, so each expected vector below reads in this
// order.
const wchar_t* const kSettingNames[] = {L"ViewLayers", L"ColorBylayer", L"LtypeBylayer",
                                        L"TransparencyBylayer", L"TransBlocks", L"WriteLog"};

// For example, {2, 1, 1, 1, 0, 1} means ViewLayers is 2, TransBlocks is 0 and the other four are
// 1.
std::vector<unsigned> settings_of(const CStratmap& d) {
  return {d.m_viewLayers, d.m_colorBylayer, d.m_ltypeBylayer, d.m_transparencyBylayer, d.m_transBlocks, d.m_writeLog};
}

TEST_F(MainDialogTest, SettingsAreSeededOnFirstRunAndReadBackAfterwards) {
  open_fixture("lists.dxf");
  std::vector<unsigned> first, second;
  step(L"first run", [&](CStratmap& d) { first = settings_of(d); });
  script("click 2\n");
  ASSERT_EQ(run_stratmap(), "");
  EXPECT_EQ(first, (std::vector<unsigned>{0, 1, 1, 1, 1, 1}));
  // stored gives -1 for a missing value, so the 0 for ViewLayers shows that the first run really
  // wrote it.
  for (const wchar_t* name : kSettingNames)
    EXPECT_EQ(stored(name), std::wstring(name) == L"ViewLayers" ? 0 : 1) << brimlo::text::narrow(name);

  // Stored values replace the defaults; 2 counts as on, and with the preview
  // on the layers are hidden while the dialog is open.
  store(L"ViewLayers", 2);
  store(L"TransBlocks", 0);
  step(L"second run", [&](CStratmap& d) { second = settings_of(d); });
  script("expect layer b7 off\nclick 2\n");
  ASSERT_EQ(run_stratmap(), "");
  // The stored 2 is kept as it is and not reduced to 1.
  EXPECT_EQ(second, (std::vector<unsigned>{2, 1, 1, 1, 0, 1}));
  EXPECT_FALSE(layer(L"b7").off);
}

TEST_F(MainDialogTest, AKeyMissingSomeValuesKeepsTheirDefaultsAndWritesNothing) {
  open_fixture("lists.dxf");
  // store creates the settings key, so the dialog no longer sees a first run: it uses defaults for
  // the four missing values but does not seed them.
  store(L"ColorBylayer", 0);
  store(L"WriteLog", 0);
  std::vector<unsigned> seen;
  step(L"read", [&](CStratmap& d) { seen = settings_of(d); });
  script("click 2\n");
  ASSERT_EQ(run_stratmap(), "");
  EXPECT_EQ(seen, (std::vector<unsigned>{0, 0, 1, 1, 1, 0}));
  for (const wchar_t* name : {L"ViewLayers", L"LtypeBylayer", L"TransparencyBylayer", L"TransBlocks"})
    EXPECT_EQ(stored(name), -1) << brimlo::text::narrow(name);
}

TEST_F(MainDialogTest, SettingsFollowTheCurrentProfile) {
  open_fixture("lists.dxf");
  store(L"ViewLayers", 1);  // in the profile "Default"
  // Work has no settings key yet, so the dialog seeds it with the defaults; the 1 stored under
  // Default neither shows here nor is copied.
  ASSERT_TRUE(brimlo::profile::select_profile(L"Work"));
  EXPECT_STREQ(GetCurrentProfileName(), L"Work");
  std::vector<unsigned> seen;
  step(L"read", [&](CStratmap& d) { seen = settings_of(d); });
  script("click 2\n");
  ASSERT_EQ(run_stratmap(), "");
  EXPECT_EQ(seen, (std::vector<unsigned>{0, 1, 1, 1, 1, 1}));
  EXPECT_EQ(stored(L"ViewLayers", L"Work"), 0);
}

TEST_F(MainDialogTest, OpensWithTheDrawingLayersInNaturalOrderAndNothingToDo) {
  open_fixture("lists.dxf");
  std::vector<int> images;
  int used = -1, unused = -1, icon_width = 0, icon_height = 0;
  // The icons are read in a step because the dialog and its lists exist only while the command
  // runs.
  step(L"icons", [&](CStratmap& d) {
    used = d.m_iconUsedLayer;
    unused = d.m_iconUnusedLayer;
    d.m_imageList.GetIconSize(&icon_width, &icon_height);
    for (int i = 0; i < d.m_listFrom.GetItemCount(); ++i) {
      LVITEM item;
      // GetItem fills only the fields named in the mask, so iImage needs LVIF_IMAGE.
      item.mask = LVIF_IMAGE;
      item.iItem = i;
      d.m_listFrom.GetItem(&item);
      images.push_back(item.iImage);
    }
  });
  script(R"(expect items 1017 0 a1 b7 Defpoints L2 L10 spare unused
expect selected 1017 0
expect items 1019
expect items 1009
expect columns 1009 120 120 60 60 60 80 60
expect disabled 1001
expect disabled 1003
expect disabled 1005
expect disabled 1011
expect disabled 1012
expect disabled 1034
expect enabled 1004
expect enabled 1010
expect enabled 1033
click 2
)");
  ASSERT_EQ(run_stratmap(), "");
  EXPECT_EQ(icon_width, 16);
  EXPECT_EQ(icon_height, 16);
  // If both icons had the same index, the comparison below could not tell used layers from unused
  // ones.
  ASSERT_NE(used, unused);
  // Layers nothing referenced when the command started show the other icon;
  // the definition-points layer is never unreferenced.
  EXPECT_EQ(images, (std::vector<int>{used, used, used, used, used, used, unused, unused}));
}

TEST_F(MainDialogTest, CancelAndTheCloseBoxRestoreTheLayersAndEraseUnusedImportedLinetypes) {
  for (const char* leave : {"click 2", "close"}) {
    SCOPED_TRACE(leave);
    open_fixture("lists.dxf");
    // With the preview on, the dialog changes layers while open, so there is something to restore
    // on leaving.
    store(L"ViewLayers", 1);
    step(L"import a linetype", [&](CStratmap& d) {
      BmDbLinetypeTable* table = nullptr;
      ASSERT_EQ(db()->getSymbolTable(table, BmDb::kForWrite), Brim::eOk);
      auto* linetype = new BmDbLinetypeTableRecord;
      linetype->setName(L"IMPORTED");
      BmDbObjectId id;
      ASSERT_EQ(table->add(id, linetype), Brim::eOk);
      // The table owns the added record, which is closed and not deleted. Both objects are closed
      // so that the dialog can open them when it erases the linetype.
      linetype->close();
      table->close();
      // Listing the id here marks the linetype as imported by the dialog; no layer uses it, so
      // leaving must erase it.
      d.m_importedLinetypes.append(id);
    });
    // While the dialog is open, L2 is thawed and a1 unlocked; the checks after the run find L2
    // frozen and a1 locked again.
    script(std::string("expect layer L2 thawed\nexpect layer a1 unlocked\nexpect layer 0 on\n") + leave +
           "\nexpect closed\n");
    ASSERT_EQ(run_stratmap(), "");
    EXPECT_EQ(clayer_name(), "a1");
    EXPECT_TRUE(layer(L"L10").off);
    EXPECT_TRUE(layer(L"L2").frozen);
    EXPECT_TRUE(layer(L"a1").locked);
    EXPECT_FALSE(layer(L"b7").off);
    // Layer "0" was thawed and turned on for the command and stays so.
    EXPECT_FALSE(layer(L"0").off);
    EXPECT_FALSE(layer(L"0").frozen);
    BmDbLinetypeTable* table = nullptr;
    ASSERT_EQ(db()->getSymbolTable(table, BmDb::kForRead), Brim::eOk);
    EXPECT_FALSE(table->has(L"IMPORTED"));
    table->close();
    EXPECT_EQ(err_.str(), "");
    session_.close_document(session_.current());
  }
}

TEST_F(MainDialogTest, HelpOpensTheMainDialogTopic) {
  open_fixture("lists.dxf");
  // The expected topic comes from string resource 3, so the test follows the resource if its text
  // changes.
  script("click 57670\nexpect help " + brimlo::text::narrow(LoadResourceString(3).GetString()) + "\nclick 2\n");
  EXPECT_EQ(run_stratmap(), "");
}

}  // namespace
