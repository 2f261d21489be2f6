// The -LAYER command: switching layers on and off, freezing, thawing,
// locking and unlocking by name, U taking it back, and the inputs it refuses.
#include "editor_fixture.h"

namespace {

// wall starts with no flags, Door frozen (flag 1) and My Layer locked (flag 4), so that thawing
// and unlocking have something to change. The space in the last name makes the command line need
// quotes.
class LayerCommandTest : public fixture::EditorTest {
 protected:
  void SetUp() override {
    open(fixture::drawing({.layers = fixture::layer_record("100", "wall") +
                                     fixture::layer_record("101", "Door", {.flags = 1}) +
                                     fixture::layer_record("102", "My Layer", {.flags = 4})}));
  }
  /// The states of a layer: "on|off thawed|frozen unlocked|locked".
  std::string state(const wchar_t* name) {
    BmDbLayerTableRecord* layer = nullptr;
    BmDbObjectId id = fixture::record(session_.current()->db().layerTableId(), name);
    // A layer that cannot be opened gives a text that matches no expected state, so the comparison
    // fails with a readable message. There is no open record to close on this path.
    if (bmdbOpenObject(layer, id, BmDb::kForRead) != Brim::eOk) return "(missing)";
    std::string out = std::string(layer->isOff() ? "off" : "on") + (layer->isFrozen() ? " frozen" : " thawed") +
                      (layer->isLocked() ? " locked" : " unlocked");
    // The text is complete by now; the record is not used after it is closed.
    layer->close();
    return out;
  }
};

TEST_F(LayerCommandTest, SwitchesStatesAndUTakesThemBack) {
  struct Case {
    const wchar_t* input;
    const wchar_t* layer;
    std::string after;
  } cases[] = {
      {L"-LAYER OFF wall", L"wall", "off thawed unlocked"},
      {L"-layer on WALL", L"wall", "on thawed unlocked"},
      {L"-LAYER THAW Door", L"Door", "on thawed unlocked"},
      {L"-LAYER FREEZE wall LOCK wall", L"wall", "on frozen locked"},
      {L"-LAYER UNLOCK \"My Layer\"", L"My Layer", "on thawed unlocked"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(brimlo::text::narrow(c.input));
    // The state is taken anew for each case, and the U at the end of the case restores it, so the
    // cases do not build on each other. One U must take back a whole input: after FREEZE wall LOCK
    // wall, both the freezing and the locking go.
    std::string before = state(c.layer);
    std::string printed = run(c.input);
    EXPECT_EQ(state(c.layer), c.after);
    EXPECT_NE(printed.find("Layer \""), std::string::npos) << printed;
    run(L"U");
    EXPECT_EQ(state(c.layer), before);
  }
}

TEST_F(LayerCommandTest, RefusesWhatItCannotDoAndChangesNothing) {
  struct Case {
    const wchar_t* input;
    const char* reason;
  } cases[] = {
      {L"-LAYER", "an option is expected"},
      {L"-LAYER OFF", "a layer name is expected"},
      {L"-LAYER BLINK wall", "unknown option \"BLINK\""},
      {L"-LAYER OFF nowhere", "no layer named \"nowhere\""},
      {L"-LAYER OFF wall FREEZE 0", "the current layer \"0\" cannot be frozen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(brimlo::text::narrow(c.input));
    // The reason is in the result's error, which the fixture's run does not hand back.
    brimlo::editor::InputResult r = session_.run_input(c.input);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(brimlo::text::narrow(r.error).find(c.reason), std::string::npos) << brimlo::text::narrow(r.error);
    // This matters most in the last case: OFF wall is valid by itself, but FREEZE 0 after it is
    // refused, so wall must still be on. An input is done as a whole or not at all.
    EXPECT_EQ(state(L"wall"), "on thawed unlocked");
    EXPECT_EQ(state(L"0"), "on thawed unlocked");
  }
}

}  // namespace
