// translate_path_test.cpp - Translate in the main dialog: the question about
// unsaved mappings and its answers, the translation, which emptied source
// layers are erased, and the clean-up every way out shares.
#include "main_dialog_fixture.h"

namespace {

using fixture::MainDialogTest;

TEST_F(MainDialogTest, TranslateWithoutMappingsClosesWithoutAskingAndRestoresTheLayers) {
  open_fixture("lists.dxf");
  // Without an answer waiting, a question would fail the script.
  script("click 1033\nexpect closed\n");
  ASSERT_EQ(run_stratmap(), "");
  EXPECT_TRUE(layer(L"L2").frozen);
  EXPECT_TRUE(layer(L"a1").locked);
  EXPECT_EQ(clayer_name(), "a1");
  for (const wchar_t* kept : {L"unused", L"spare"}) EXPECT_TRUE(layer(kept).exists) << brimlo::text::narrow(kept);
}

TEST_F(MainDialogTest, OpeningAndCancellingLeavesTheDrawingUnmodified) {
  // The current layer is locked, another one frozen and one off: all of them
  // are changed while the dialog is open and put back when it closes.
  fixture::Extra e;
  e.layers = fixture::layer_record("200", "current", {4, 7, "Continuous"}) +
             fixture::layer_record("201", "frozen", {1, 7, "Continuous"}) +
             fixture::layer_record("202", "off", {0, -7, "Continuous"});
  e.entities = fixture::line("210", fixture::kModel, "current");
  std::string dxf = fixture::drawing(e);
  const std::string clayer = "$CLAYER\n  8\n0\n";
  dxf.replace(dxf.find(clayer), clayer.size(), "$CLAYER\n  8\ncurrent\n");
  for (const char* leave : {"click 2\n", "click 1033\n"}) {
    SCOPED_TRACE(leave);
    open(dxf, "states.dxf");
    script(std::string("wait BmStratmap\n") + leave + "expect closed\n");
    ASSERT_EQ(run_stratmap(), "");
    EXPECT_FALSE(session_.current()->modified());
    session_.close_document(session_.current());
  }
}

TEST_F(MainDialogTest, UnsavedMappingsAreAskedAboutAndEachAnswerIsFollowed) {
  struct Case {
    std::string answers;
    bool translated;
    std::size_t file_dialogs;
  };
  const Case cases[] = {
      {"answer task 2\n", false, 0},                        // cancel: the dialog stays open
      {"answer task 1002\n", true, 0},                      // translate without saving
      // saved first, then translated
      {"answer task 1001\nanswer file " + brimlo::text::narrow(dir_.file("map.dxf")) + "\n", true, 1},
      // Save first, and the save cancelled: the mappings stay in the dialog.
      {"answer task 1001\nanswer file cancel\n", false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    open_fixture("lists.dxf");
    const std::size_t dialogs_before = driver_.file_dialogs().size();
    step(L"map", [](CStratmap& d) { map_row(d, L"L2", add_target(d, L"T-A", 3)); });
    script(c.answers + "click 1033\nexpect task BmStratmap.ChangesNotSaved\n" +
           (c.translated ? "expect closed\n" : "expect enabled 1033\nclick 2\n"));
    ASSERT_EQ(run_stratmap(), "");
    EXPECT_EQ(layer(L"T-A").exists, c.translated);
    EXPECT_EQ(layer(L"L2").exists, !c.translated);
    EXPECT_EQ(driver_.file_dialogs().size() - dialogs_before, c.file_dialogs);
    session_.close_document(session_.current());
  }
}

TEST_F(MainDialogTest, AFailedSaveBeforeTranslatingIsShownAndTheDialogStaysOpen) {
  open_fixture("lists.dxf");
  step(L"map", [](CStratmap& d) { map_row(d, L"L2", add_target(d, L"T-A", 3)); });
  script("answer task 1001\nanswer file \"" + brimlo::text::narrow(dir_.file("no such folder/map.dxf")) +
         "\"\nclick 1033\nexpect message \"cannot be written\"\nexpect enabled 1033\nclick 2\n");
  ASSERT_EQ(run_stratmap(), "");
  EXPECT_FALSE(layer(L"T-A").exists);
}

TEST_F(MainDialogTest, TranslateErasesEmptiedSourcesButNotDefinitionPointsOrAppliedTargetNames) {
  open_fixture("lists.dxf");
  step(L"map", [](CStratmap& d) {
    CLyrRcd* a = add_target(d, L"T-A", 3);
    map_row(d, L"L2", a);
    map_row(d, L"Defpoints", a);
    // unused maps elsewhere, but another layer maps to a target of its name.
    map_row(d, L"unused", a);
    map_row(d, L"spare", add_target(d, L"UNUSED", 4));
    d.m_mappingsSaved = true;
  });
  script("click 1033\nexpect closed\n");
  ASSERT_EQ(run_stratmap(), "");
  for (const wchar_t* erased : {L"L2", L"spare"}) EXPECT_FALSE(layer(erased).exists) << brimlo::text::narrow(erased);
  // The host's purge keeps the definition-points layer as well.
  for (const wchar_t* kept : {L"Defpoints", L"unused", L"T-A"})
    EXPECT_TRUE(layer(kept).exists) << brimlo::text::narrow(kept);
  EXPECT_EQ(layer(L"unused").color, 4);
  EXPECT_EQ(entities(L"*Model_Space")[1].layer, "T-A");
}

TEST_F(MainDialogTest, APartiallyOpenedDrawingIsTranslatedButNothingIsErased) {
  session_.set_partial_layers(std::vector<std::wstring>{L"a1"});
  open_fixture("lists.dxf");
  bool partial = false;
  step(L"map", [&](CStratmap& d) {
    partial = d.m_partiallyOpened;
    CLyrRcd* a = add_target(d, L"T-A", 3);
    map_row(d, L"a1", a);
    map_row(d, L"spare", a);
    d.m_mappingsSaved = true;
  });
  script("click 1033\nexpect closed\n");
  ASSERT_EQ(run_stratmap(), "");
  EXPECT_TRUE(partial);
  EXPECT_TRUE(layer(L"spare").exists);
  EXPECT_TRUE(layer(L"a1").exists);
  EXPECT_EQ(layer(L"T-A").color, 3);
}

}  // namespace
