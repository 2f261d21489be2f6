// Undo groups: one per input, "UNDO BEGIN" to "UNDO END" across inputs, and
// U putting back exactly the drawing the group found.
#include <functional>
#include <string>
#include <vector>

#include "brimlo/bm_ed.h"
#include "db/access.h"
#include "editor_fixture.h"

namespace {

using fixture::EditorTest;
using fixture::Open;

// Runs typed inputs against a small drawing and checks that U and UNDO return it to an earlier
// state, often by comparing whole saved files. SetUp registers RECOLOR, whose change to layer
// "wall" goes through an ordinary open, set and close, so that outside an open group one run of it
// makes one undo group. wall(), color() and saved() read the state back through the database.
// Tests register further commands where several steps must fall into one input. An object still
// open makes an undo refuse, so the helpers close what they open.
class UndoTest : public EditorTest {
 protected:
  void SetUp() override {
    open(fixture::drawing({.layers = fixture::layer_record("100", "wall"),
                           .entities = fixture::line("200", fixture::kModel, "wall")}));
    // A command that changes a layer's colour, as modules do: open, set, close.
    ASSERT_EQ(session_.commands().add_host_command(L"TEST", L"RECOLOR",
                                                   [](brimlo::editor::Session& s, std::wstring&) {
                                                     std::wstring index;
                                                     // take_input() hands over the next word of the typed
                                                     // line: "RECOLOR 1" arrives here with "1". Without
                                                     // one the command returns false and changes nothing.
                                                     if (!s.take_input(index)) return false;
                                                     recolor(s, std::stoi(index));
                                                     return true;
                                                   }),
              Brim::eOk);
  }

  // Looks the layer up by name on each call and closes the table before returning. If the table
  // does not open, the caller gets a default id. It is static, like recolor(), so that command
  // lambdas without captures can use it with the session they are handed.
  static BmDbObjectId wall(brimlo::editor::Session& s) {
    BmDbLayerTable* table = nullptr;
    BmDbObjectId id;
    EXPECT_EQ(s.current()->db().getSymbolTable(table, BmDb::kForRead), Brim::eOk);
    if (!table) return id;
    EXPECT_EQ(table->getIdAt(L"wall", id), Brim::eOk);
    table->close();
    return id;
  }

  static void recolor(brimlo::editor::Session& s, int index) {
    BmDbLayerTableRecord* layer = nullptr;
    // ASSERT_EQ returns from this function alone, so a command that calls it goes on and may still
    // return true; the test is marked as failed all the same.
    ASSERT_EQ(bmdbOpenObject(layer, wall(s), BmDb::kForWrite), Brim::eOk);
    BmCmColor color;
    color.setColorIndex(static_cast<std::uint16_t>(index));
    layer->setColor(color);
    layer->close();
  }

  // Saves the current drawing into the test's folder and returns the text of that file, so two
  // states can be compared as a whole. A later save under the same name replaces the earlier file,
  // but the strings already returned stay as they were.
  std::string saved(const std::string& name) {
    EXPECT_EQ(session_.current()->db().saveAs(dir_.file(name).c_str()), Brim::eOk);
    return dir_.text(name);
  }

  int color() {
    BmDbLayerTableRecord* layer = nullptr;
    EXPECT_EQ(bmdbOpenObject(layer, wall(session_), BmDb::kForRead), Brim::eOk);
    // -1 is no colour a test expects, so the caller's comparison fails too, and the null pointer
    // is not used.
    if (!layer) return -1;
    int index = layer->color().colorIndex();
    layer->close();
    return index;
  }
};

TEST_F(UndoTest, UTakesBackTheLastInputExactly) {
  std::string before = saved("before.dxf");
  // Four inputs make four groups. The first U returns colour 3 to 1, the second LUPREC from 7 to
  // 4, the third CLAYER, and the fourth colour 1 to the 7 the layer had at the start.
  run(L"RECOLOR 1");
  run(L"(setvar \"CLAYER\" \"wall\")");
  run(L"(setvar \"LUPREC\" 7)");  // a header value is a change too
  run(L"RECOLOR 3");
  EXPECT_EQ(color(), 3);
  run(L"U");
  EXPECT_EQ(color(), 1);
  // Reading with getvar makes no group, so it can stand between two U inputs without being the one
  // taken back.
  EXPECT_EQ(run(L"(getvar \"LUPREC\")"), "7\n");
  run(L"U");
  EXPECT_EQ(run(L"(getvar \"LUPREC\")"), "4\n");
  EXPECT_EQ(run(L"(getvar \"CLAYER\")"), "\"wall\"\n");  // that U took back the units alone
  run(L"U");
  run(L"U");
  EXPECT_EQ(color(), 7);
  // Comparing the whole text also catches what the single checks above miss, such as a header
  // value or a record left behind.
  EXPECT_EQ(saved("after.dxf"), before);
  EXPECT_NE(run(L"U").find("Nothing to undo"), std::string::npos);
}

TEST_F(UndoTest, InputsWithoutChangesMakeNoGroup) {
  run(L"RECOLOR 2");
  run(L"(getvar \"CLAYER\")");
  // Had the getvar input made a group, UNDO 1 would take back that one and the colour would stay
  // at 2.
  run(L"UNDO 1");
  EXPECT_EQ(color(), 7);
}

TEST_F(UndoTest, BeginAndEndMakeOneGroupAcrossInputs) {
  std::string before = saved("before.dxf");
  run(L"_.UNDO _BE");
  run(L"RECOLOR 1");
  run(L"(command \"RECOLOR\" 2)");
  // The value is a sum of bits: 1 is what UNDOCTL gives with no group open, and the open group
  // adds 8.
  EXPECT_EQ(run(L"(getvar \"UNDOCTL\")"), "9\n");  // enabled, a group open
  run(L"UNDO END");
  run(L"UNDO _EN");  // no group of its own to end: ignored
  run(L"RECOLOR 5");
  // Two groups are left: RECOLOR 5 and the bracket with both recolours inside. The colour goes
  // from 5 to 2 and then straight to 7, without a stop at 1.
  run(L"UNDO 2");
  EXPECT_EQ(color(), 7);
  EXPECT_EQ(saved("after.dxf"), before);
}

TEST_F(UndoTest, NestedGroupInsideOneInputIsOneGroup) {
  ASSERT_EQ(session_.commands().add_host_command(L"TEST", L"BRACKETED",
                                                 [](brimlo::editor::Session& s, std::wstring&) {
                                                   // The arguments are pairs of a type and a value,
                                                   // closed by RTNONE. This group begins inside the one
                                                   // that the input BRACKETED has anyway, and must not
                                                   // split it.
                                                   bmedCommandS(RTSTR, L"_.UNDO", RTSTR, L"_BE", RTNONE);
                                                   recolor(s, 4);
                                                   recolor(s, 6);
                                                   bmedCommandS(RTSTR, L"_.UNDO", RTSTR, L"_EN", RTNONE);
                                                   return true;
                                                 }),
            Brim::eOk);
  run(L"RECOLOR 1");
  run(L"BRACKETED");
  EXPECT_EQ(color(), 6);
  // One U covers both recolours: the colour goes from 6 to 1 and does not stop at 4.
  run(L"U");
  EXPECT_EQ(color(), 1);
}

TEST_F(UndoTest, RefusedWhileObjectsAreOpen) {
  ASSERT_EQ(session_.commands().add_host_command(L"TEST", L"UNDOWHILEOPEN",
                                                 [](brimlo::editor::Session& s, std::wstring&) {
                                                   BmDbLayerTableRecord* layer = nullptr;
                                                   EXPECT_EQ(bmdbOpenObject(layer, wall(s), BmDb::kForRead), Brim::eOk);
                                                   // The layer is open for reading only, and that is
                                                   // already enough for U to be refused.
                                                   EXPECT_EQ(bmedCommandS(RTSTR, L"_U", RTNONE), RTCAN);
                                                   if (layer) layer->close();
                                                   return true;
                                                 }),
            Brim::eOk);
  run(L"RECOLOR 1");
  // This input changes nothing and makes no group of its own, so the later U reaches RECOLOR 1.
  run(L"UNDOWHILEOPEN");
  EXPECT_EQ(color(), 1);
  run(L"U");  // the group was kept
  EXPECT_EQ(color(), 7);
}

// A module keeps ids (and even pointers of objects it closed) across inputs:
// undo puts the objects back in place, and an object that undo took back
// opens as erased.
// U that puts back a layer's lock refuses writes on its entities again, also
// after writes in between made the store note that no layer was locked.
TEST_F(UndoTest, ALockThatUPutsBackRefusesWritesAgain) {
  using fixture::Open;
  ASSERT_EQ(session_.commands().add_host_command(L"TEST", L"LOCK",
                                                 [](brimlo::editor::Session& s, std::wstring&) {
                                                   std::wstring on;
                                                   if (!s.take_input(on)) return false;
                                                   Open<BmDbLayerTableRecord> layer(wall(s), BmDb::kForWrite);
                                                   return layer && layer->setIsLocked(on == L"1") == Brim::eOk;
                                                 }),
            Brim::eOk);
  ASSERT_EQ(session_.commands().add_host_command(L"TEST", L"WRITELINE",
                                                 [](brimlo::editor::Session& s, std::wstring&) {
                                                   BmDbObjectId line = fixture::entities(s.current()->db().modelSpaceId())[0];
                                                   // Opens the line a hundred times for writing while
                                                   // no layer is locked, which gives the store its
                                                   // chance to note that. The first refusal ends the
                                                   // command with false.
                                                   for (int i = 0; i < 100; ++i)
                                                     if (Open<BmDbEntity>(line, BmDb::kForWrite).status != Brim::eOk) return false;
                                                   return true;
                                                 }),
            Brim::eOk);
  BmDbDatabase& db = session_.current()->db();
  const BmDbObjectId line = fixture::entities(db.modelSpaceId())[0];
  run(L"LOCK 1");
  EXPECT_EQ(Open<BmDbEntity>(line, BmDb::kForWrite).status, Brim::eOnLockedLayer);
  run(L"LOCK 0");
  run(L"WRITELINE");
  EXPECT_EQ(Open<BmDbEntity>(line, BmDb::kForWrite).status, Brim::eOk);
  // The first U has the openings for writing to take back, which count as a change although
  // nothing was set, and the second has LOCK 0. That leaves the drawing as LOCK 1 made it; one
  // more U would remove the lock itself.
  run(L"U");
  run(L"U");
  EXPECT_EQ(Open<BmDbEntity>(line, BmDb::kForWrite).status, Brim::eOnLockedLayer);
}

TEST_F(UndoTest, IdsTakenBeforeUOpenTheRestoredObjects) {
  using fixture::Open;
  ASSERT_EQ(session_.commands().add_host_command(L"TEST", L"MOVETONEW",
                                                 [](brimlo::editor::Session& s, std::wstring&) {
                                                   // One input adds a layer and moves the line onto it,
                                                   // so a single U has to take back both. If it dropped
                                                   // only the layer, the line would refer to a record
                                                   // that is gone.
                                                   BmDbDatabase& db = s.current()->db();
                                                   BmDbObjectId layer = fixture::add<BmDbLayerTableRecord>(
                                                       db.layerTableId(), L"new");
                                                   Open<BmDbEntity> line(fixture::entities(db.modelSpaceId())[0],
                                                                         BmDb::kForWrite);
                                                   return line && line->setLayer(layer) == Brim::eOk;
                                                 }),
            Brim::eOk);
  BmDbDatabase& db = session_.current()->db();
  const BmDbObjectId layer = wall(session_), line = fixture::entities(db.modelSpaceId())[0];
  // Taken without opening the line. The comparison after U shows that the entity was restored in
  // place, at the same address, and not replaced by a new object.
  const BmDbObject* line_object = brimlo::db::Access::object(line);
  std::string before = saved("before.dxf");
  run(L"RECOLOR 3");
  run(L"MOVETONEW");
  const BmDbObjectId added = fixture::record(db.layerTableId(), L"new");
  ASSERT_FALSE(added.isNull());
  run(L"U");
  run(L"U");
  EXPECT_EQ(color(), 7);
  {
    // The braces end this opening here, because the line has to be closed again before MOVETONEW
    // opens it for writing further down.
    Open<BmDbEntity> e(line, BmDb::kForRead);
    ASSERT_EQ(e.status, Brim::eOk);
    EXPECT_EQ(e.ptr, line_object);
    EXPECT_EQ(e->layer(), L"wall");
    EXPECT_EQ(e->layerId(), layer);
  }
  EXPECT_EQ(Open<BmDbLayerTableRecord>(added, BmDb::kForRead).status, Brim::eWasErased);
  // Asking for erased objects too does not bring the record back: the plain opening reports it as
  // erased, while this one finds no object behind the id. U took the added record away altogether,
  // which differs from a record erased by a command, which can still be opened this way.
  EXPECT_EQ(Open<BmDbLayerTableRecord>(added, BmDb::kForRead, true).status, Brim::eNullObjectId);
  EXPECT_TRUE(fixture::record(db.layerTableId(), L"new").isNull());
  EXPECT_EQ(saved("after.dxf"), before);
  // The name is free again.
  run(L"MOVETONEW");
  // The second layer of that name gets an id of its own, so an id kept from before U does not come
  // to mean another record.
  EXPECT_NE(fixture::record(db.layerTableId(), L"new"), added);
}

// A book colour and changed extended data are kept beside the entity: U puts
// them back to an entity as read, to one changed without them, and to one
// that had others.
TEST_F(UndoTest, UPutsBackTheValuesKeptBesideAnEntity) {
  // A case pairs a setter and a reader for the same small number: what set stores for n, value
  // must read back as n. The one sequence of steps below can then serve both kinds of data.
  struct Case {
    const char* what;
    std::function<Brim::ErrorStatus(BmDbEntity&, int)> set;
    std::function<int(const BmDbEntity&)> value;  ///< 0: none
  };
  const Case cases[] = {
      {"book colour",
       [](BmDbEntity& e, int n) {
         // The number travels in the colour's name: 1 becomes "Sky1", and the reader drops the
         // first three letters and turns the rest back into 1.
         BmCmColor c;
         c.setRGB(1, 2, 3);
         c.setNames((L"Sky" + std::to_wstring(n)).c_str(), L"MYBOOK");
         return e.setColor(c);
       },
       [](const BmDbEntity& e) { return e.color().hasBookName() ? std::stoi(e.color().colorName().substr(3)) : 0; }},
      {"extended data",
       [](BmDbEntity& e, int n) {
         // In DXF's codes for extended data, 1001 names the application and 1070 holds a 16-bit
         // integer. BRIMLO_A is the application the drawing below registers.
         resbuf* rb = bmutBuildStringRb(1001, L"BRIMLO_A");
         rb->rbnext = bmutNewRb(1070);
         rb->rbnext->resval.rint = static_cast<short>(n);
         Brim::ErrorStatus s = e.setXData(rb);
         // The list still belongs to this function after setXData, so it is released whether the
         // call succeeded or not.
         bmutRelRb(rb);
         return s;
       },
       [](const BmDbEntity& e) {
         resbuf* rb = e.xData(L"BRIMLO_A");
         int n = rb && rb->rbnext ? rb->rbnext->resval.rint : 0;
         bmutRelRb(rb);
         return n;
       }},
  };
  for (std::size_t k = 0; k < std::size(cases); ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(c.what);
    open(fixture::drawing({.layers = fixture::layer_record("100", "wall"),
                           .appids = fixture::appid_record("110", "BRIMLO_A"),
                           .entities = fixture::line("200", fixture::kModel, "wall")}),
         "beside" + std::to_string(k) + ".dxf");
    BmDbDatabase& db = session_.current()->db();
    const BmDbObjectId line = fixture::entities(db.modelSpaceId())[0];
    auto value = [&] {
      Open<BmDbEntity> e(line, BmDb::kForRead);
      return e ? c.value(*e.ptr) : -1;
    };
    // Each case has its own command, BESIDE0 or BESIDE1, because the lambda holds the line of that
    // case's drawing. It also refers to the case itself, which is good as long as the array lives,
    // until the end of the test.
    const std::wstring name = L"BESIDE" + std::to_wstring(k);
    ASSERT_EQ(session_.commands().add_host_command(L"TEST", name.c_str(),
                                                   [&c, line](brimlo::editor::Session& s, std::wstring&) {
                                                     std::wstring n;
                                                     if (!s.take_input(n)) return false;
                                                     Open<BmDbEntity> e(line, BmDb::kForWrite);
                                                     // Input 0 sets the plain colour 5: the entity is
                                                     // then changed but still has no value of the tested
                                                     // kind. Other numbers go to the case's own setter.
                                                     return e && (n == L"0" ? e->setColorIndex(5)
                                                                            : c.set(*e.ptr, std::stoi(n))) == Brim::eOk;
                                                   }),
              Brim::eOk);
    std::string before = saved("before.dxf");
    run(name + L" 1");
    EXPECT_EQ(value(), 1);
    run(L"U");
    EXPECT_EQ(value(), 0);
    EXPECT_EQ(saved("after.dxf"), before);
    run(name + L" 0");  // changed, still without the value
    run(name + L" 1");
    run(name + L" 2");
    EXPECT_EQ(value(), 2);
    // Three groups stand here, from the inputs 0, 1 and 2. The first U goes from 2 to 1, the
    // second to no value at all, and the last one takes back colour 5, after which the file must
    // match the one saved at the start.
    run(L"U");
    EXPECT_EQ(value(), 1);
    run(L"U");
    EXPECT_EQ(value(), 0);
    {
      Open<BmDbEntity> e(line, BmDb::kForRead);
      ASSERT_TRUE(e);
      // The second U removed the tested value but has to leave the colour that input 0 set in the
      // group before it.
      EXPECT_EQ(e->colorIndex(), 5);
    }
    run(L"U");
    EXPECT_EQ(saved("after.dxf"), before);
  }
}

TEST_F(UndoTest, UndoMemoryGrowsWithTheChangesNotWithTheDrawing) {
  // A drawing of some hundred kilobytes; each group changes one layer.
  std::string lines;
  for (int i = 0; i < 3000; ++i) lines += fixture::line(fixture::handle_after("1000", i), fixture::kModel, "wall");
  open(fixture::drawing({.layers = fixture::layer_record("100", "wall"), .entities = lines}), "big.dxf");
  // The drawing must be far larger than the 8192 bytes allowed to the undo store below, or that
  // limit would prove nothing. Three full copies would take more than 900000 bytes.
  ASSERT_GT(dir_.text("big.dxf").size(), 300000u);
  run(L"(setvar \"UNDOMEMORY\" 64)");
  EXPECT_EQ(run(L"(getvar \"UNDOMEMORY\")"), "64\n");
  for (int i = 1; i <= 3; ++i) run(L"RECOLOR " + std::to_wstring(i));
  EXPECT_LT(session_.current()->undo().bytes(), 8192u);
  run(L"UNDO 3");
  EXPECT_EQ(color(), 7);
  EXPECT_EQ(err_.str().find("dropped"), std::string::npos) << err_.str();
}

TEST_F(UndoTest, PastUndoMemoryTheOldestGroupsGo) {
  run(L"(setvar \"UNDOMEMORY\" 1)");
  for (int i = 1; i <= 8; ++i) run(L"RECOLOR " + std::to_wstring(i));
  EXPECT_NE(err_.str().find("oldest undo group"), std::string::npos) << err_.str();
  EXPECT_NE(err_.str().find("UNDOMEMORY"), std::string::npos);
  // How many groups fit depends on their size, so the test asks only for 1 to 7 of the eight and
  // goes on with the number it finds.
  int kept = session_.current()->undo().groups();
  EXPECT_GE(kept, 1);
  EXPECT_LT(kept, 8);
  // The groups kept are the latest, each taken back in turn.
  for (int i = 0; i < kept; ++i) {
    run(L"U");
    // The last input left colour 8, so the first U gives 7, the second 6 and so on. With three
    // groups kept the colours would be 7, 6 and 5, and the earlier inputs stay applied for good.
    EXPECT_EQ(color(), 7 - i);
  }
  EXPECT_NE(run(L"U").find("Nothing to undo"), std::string::npos);
  run(L"(setvar \"UNDOMEMORY\" 0)", false);
}

// A record erased without an opening of its own keeps in the group only that
// it was live: U puts back the record as the group found it, also when the
// group changed it before, or opened it erased and changed it after.
TEST_F(UndoTest, URestoresARecordErasedWithoutAnOpening) {
  // Each letter a step on layer "wall": e erased (bmdbEraseObject), c its
  // colour set to 4 (opened for writing, erased or not), l live again.
  BmDbDatabase& db = session_.current()->db();
  const BmDbObjectId layer = wall(session_);
  ASSERT_EQ(session_.commands().add_host_command(L"TEST", L"STEPS",
                                                 [layer](brimlo::editor::Session& s, std::wstring&) {
                                                   std::wstring steps;
                                                   if (!s.take_input(steps)) return false;
                                                   for (wchar_t step : steps) {
                                                     if (step == L'e') {
                                                       // This call takes the id alone, with no opening in
                                                       // the command, which is the path under test. The
                                                       // opening further down serves only the other two
                                                       // steps.
                                                       if (bmdbEraseObject(layer) != Brim::eOk) return false;
                                                       continue;
                                                     }
                                                     // The last argument lets the record be opened while
                                                     // it is erased. Without it the inputs "ec" and "ele"
                                                     // would stop at their second step.
                                                     Open<BmDbLayerTableRecord> open(layer, BmDb::kForWrite, true);
                                                     if (!open) return false;
                                                     BmCmColor color;
                                                     color.setColorIndex(4);
                                                     if ((step == L'c' ? open->setColor(color) : open->erase(false)) != Brim::eOk)
                                                       return false;
                                                   }
                                                   return true;
                                                 }),
            Brim::eOk);
  struct Case {
    const wchar_t* what;
    std::vector<std::wstring> inputs;  ///< each one group, all taken back
  } cases[] = {
      {L"erased alone", {L"STEPS e"}},
      {L"changed, then erased", {L"STEPS ce"}},
      {L"erased, then changed", {L"STEPS ec"}},
      {L"erased, live again, erased again", {L"STEPS ele"}},
      {L"erased, then changed in the next group", {L"STEPS e", L"STEPS c"}},
      // The second erasing is of a group of its own: the first group's mark is gone.
      {L"erased twice, live again between", {L"STEPS e", L"STEPS l", L"STEPS e"}},
  };
  const std::string first = saved("before.dxf");
  for (const Case& c : cases) {
    SCOPED_TRACE(brimlo::text::narrow(c.what));
    std::vector<std::string> before;
    for (const std::wstring& input : c.inputs) {
      // Saved ahead of its input, so before[k] is the drawing that group k found. The case with
      // three inputs has three such states, compared from the last to the first.
      before.push_back(saved("before.dxf"));
      run(input);
    }
    // In each case the layer ends up erased, so its name finds nothing here. After the U inputs
    // the same name must lead to the same id again.
    EXPECT_TRUE(fixture::record(db.layerTableId(), L"wall").isNull());
    // Each U gives back the drawing its group found.
    for (std::size_t k = c.inputs.size(); k-- > 0;) {
      run(L"U");
      EXPECT_EQ(saved("after.dxf"), before[k]) << k;
    }
    EXPECT_EQ(fixture::record(db.layerTableId(), L"wall"), layer);
    EXPECT_EQ(color(), 7);
    // The next case starts from this drawing, so anything left behind here would spoil that one as
    // well.
    EXPECT_EQ(saved("after.dxf"), first);
  }
}

TEST_F(UndoTest, ControlNoneSwitchesUndoOff) {
  run(L"RECOLOR 1");
  run(L"UNDO C N");
  EXPECT_EQ(run(L"(getvar \"UNDOCTL\")"), "0\n");
  run(L"UNDO _BE");
  // With undo switched off, BEGIN must not leave a group open that nothing would end later.
  EXPECT_EQ(session_.current()->undo().explicit_groups(), 0);
  run(L"RECOLOR 2");
  run(L"U");
  // With undo off, U takes back neither this recolour nor RECOLOR 1 from before the switch.
  EXPECT_EQ(color(), 2);
  // Once undo is on again, groups form as before: RECOLOR 3 makes one, and U returns to the colour
  // 2 that was set in between.
  run(L"UNDO _C _A");
  run(L"RECOLOR 3");
  run(L"U");
  EXPECT_EQ(color(), 2);
  run(L"UNDO", false);
  run(L"UNDO C X", false);
  run(L"UNDO -3", false);
}

}  // namespace
