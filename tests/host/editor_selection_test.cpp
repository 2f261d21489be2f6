// Selection sets of all entities filtered by layer, the entity names they
// hand out, and the calls that go to the user interface.
#include "brimlo/bm_ed.h"
#include "dialog_library/dialog_driver.h"
#include "editor_fixture.h"

namespace {

using fixture::EditorTest;

// Opens a drawing with lines on three layers before each test, one of them inside a block, and
// checks which of them a selection filtered by layer hands back. The helper select() walks the
// whole life of a selection set: get, length, each name to an object id and a layer, then free.
// The later tests try a mode and names that must be refused, and put a recording user interface
// into the session to see what dialog, help and redraw calls pass on. That interface is a local
// object, so the test takes it out of the session before it ends.
class SelectionTest : public EditorTest {
 protected:
  void SetUp() override {
    fixture::Extra extra;
    extra.layers = fixture::layer_record("100", "wall") + fixture::layer_record("101", "Window") +
                   fixture::layer_record("102", "door");
    extra.block_records = fixture::block_record("110", "TABLE");
    extra.blocks = fixture::block({.record = "110", .begin = "111", .end = "113", .name = "TABLE"}, fixture::line("112", "110", "wall"));
    extra.entities = fixture::line("200", fixture::kModel, "wall") + fixture::line("201", fixture::kModel, "Window") +
                     fixture::line("202", fixture::kPaper, "WALL") + fixture::line("203", fixture::kModel, "door");
    open(fixture::drawing(extra));
  }

  /// The layers of the entities selected with a layer filter; empty when none.
  std::vector<std::wstring> select(const wchar_t* layer) {
    resbuf filter{};
    // Group 8 carries the layer name in DXF. The zeroed rbnext ends the list here, so the layer is
    // the only condition.
    filter.restype = 8;
    filter.resval.rstring = const_cast<wchar_t*>(layer);
    bm_name ss;
    std::vector<std::wstring> layers;
    if (bmedSSGet(L"_X", nullptr, nullptr, &filter, ss) != RTNORM) return layers;
    std::int32_t n = 0;
    EXPECT_EQ(bmedSSLength(ss, &n), RTNORM);
    for (std::int32_t i = 0; i < n; ++i) {
      bm_name ent;
      EXPECT_EQ(bmedSSName(ss, i, ent), RTNORM);
      EXPECT_EQ(bmdbEntUpd(ent), RTNORM);
      BmDbObjectId id;
      EXPECT_EQ(bmdbGetObjectId(id, ent), Brim::eOk);
      BmDbEntity* e = nullptr;
      if (bmdbOpenObject(e, id, BmDb::kForRead) == Brim::eOk) {
        layers.push_back(e->layer());
        e->close();
      }
    }
    // Indexes run from 0 to n - 1, so n is the first one past the end. The set's own name is also
    // passed as the result, and the refused call must leave it untouched, because bmedSSFree still
    // needs it.
    EXPECT_EQ(bmedSSName(ss, n, ss), RTERROR);
    EXPECT_EQ(bmedSSFree(ss), RTNORM);
    EXPECT_EQ(bmedSSLength(ss, &n), RTERROR);  // freed
    return layers;
  }
};

TEST_F(SelectionTest, SelectsLayoutEntitiesByLayerName) {
  using V = std::vector<std::wstring>;
  EXPECT_EQ(select(L"wall"), (V{L"wall", L"wall"}));  // model and paper space, not the block's line
  EXPECT_EQ(select(L"W*"), (V{L"wall", L"Window", L"wall"}));
  EXPECT_EQ(select(L"door,window"), (V{L"Window", L"door"}));
  EXPECT_EQ(select(L"nosuch"), V{});
}

TEST_F(SelectionTest, RefusesOtherModesAndStaleNames) {
  bm_name ss;
  EXPECT_EQ(bmedSSGet(L"_W", nullptr, nullptr, nullptr, ss), RTERROR);
  bm_name stale = {12345, 678};
  BmDbObjectId id;
  EXPECT_NE(bmdbGetObjectId(id, stale), Brim::eOk);
  EXPECT_EQ(bmdbEntUpd(stale), RTERROR);
}

class FakeUi : public brimlo::uilib::DialogDriver {
 public:
  void update_display() override { ++redraws; }
  int file_nav_dialog(const std::wstring& title, const std::wstring&, const std::wstring&, const std::wstring&, int flags,
                      std::vector<std::wstring>& chosen) override {
    asked = title;
    if (flags & 4096) chosen = {L"/a.dws", L"/b.dws"};
    return flags & 1 ? RTCAN : RTNORM;
  }
  int help(const std::wstring&, const std::wstring& topic, int) override {
    asked = topic;
    return RTNORM;
  }
  int redraws = 0;
  std::wstring asked;
};

TEST_F(SelectionTest, DialogsAndHelpGoToTheUserInterfaceOrFailWithoutOne) {
  // Not null beforehand, so the null check below proves that the failing call cleared the result
  // itself.
  resbuf* chosen = reinterpret_cast<resbuf*>(1);
  EXPECT_EQ(bmedGetFileNavDialog(L"Load", nullptr, L"dws", L"Dlg", 4096, &chosen), RTERROR);
  EXPECT_EQ(chosen, nullptr);
  EXPECT_EQ(bmedHelp(nullptr, L"topic", 0), RTERROR);
  bmedUpdateDisplay();

  FakeUi ui;
  session_.set_ui(&ui);
  ASSERT_EQ(bmedGetFileNavDialog(L"Load", nullptr, L"dws", L"Dlg", 4096, &chosen), RTNORM);
  ASSERT_NE(chosen, nullptr);
  EXPECT_STREQ(chosen->resval.rstring, L"/a.dws");
  ASSERT_NE(chosen->rbnext, nullptr);
  EXPECT_STREQ(chosen->rbnext->resval.rstring, L"/b.dws");
  // The list of chosen files belongs to the caller, who releases it before the variable is used
  // again.
  bmutRelRb(chosen);
  EXPECT_EQ(bmedGetFileNavDialog(L"Save", nullptr, L"dws", L"Dlg", 1, &chosen), RTCAN);
  EXPECT_EQ(bmedHelp(nullptr, L"stratmap", 0), RTNORM);
  EXPECT_EQ(ui.asked, L"stratmap");
  EXPECT_EQ(applyCurDwgLayerTableChanges(), Brim::eOk);
  EXPECT_EQ(ui.redraws, 1);
  session_.set_ui(nullptr);
}

}  // namespace
