// translation_engine_test.cpp - the translation state and engine on a small
// drawing: reading source layers, target layers, re-layering layouts, blocks,
// attributes and viewport freeze lists, erasing and restoring layer states.
#include <algorithm>

#include "engine/target_layers.h"
#include "stratmap_fixture.h"

namespace {

using fixture::EntityState;
using fixture::StratmapTest;

// Runs the engine on work.dxf without the dialog. The helpers below perform a whole translation
// and read back the viewport freeze lists; everything else is read through the base fixture.
class EngineTest : public StratmapTest {
 protected:
  void SetUp() override { open_fixture("work.dxf"); }

  /// Maps wall (to WALL, the same layer ignoring case), Door, furn and text
  /// (both to A-FURN) and translates with the given settings.
  std::unique_ptr<CStratmap> translate(bool byLayer, bool blocks) {
    auto state = make_state();
    // One argument drives all three by-layer settings, so these tests do not tell them apart.
    state->m_colorBylayer = state->m_ltypeBylayer = state->m_transparencyBylayer = byLayer;
    state->m_transBlocks = blocks;
    map(*state, L"wall", add_target(*state, L"WALL", 7));
    map(*state, L"Door", add_target(*state, L"A-DOOR", 3, L"DASHED"));
    CLyrRcd* furniture = add_target(*state, L"A-FURN", 30);
    map(*state, L"furn", furniture);
    map(*state, L"text", furniture);
    // Comes before the re-layering: it creates or updates the target layers and gives each mapped
    // source its m_destinationId, the layer its entities are to move to.
    state->UpdateTargetLayers();
    state->RelayerLayouts();
    if (blocks) state->RelayerBlocks();
    return state;
  }

  // Gathers the frozen layers of all viewports in paper space into one list, without telling which
  // viewport a name came from.
  std::vector<std::string> frozen_in_viewport() {
    std::vector<std::string> names;
    BmDbBlockTable* table = nullptr;
    db()->getSymbolTable(table, BmDb::kForRead);
    BmDbObjectId id;
    table->getAt(L"*Paper_Space", id);
    table->close();
    BmDbBlockTableRecord* block = nullptr;
    bmdbOpenObject(block, id, BmDb::kForRead);
    BmDbBlockTableRecordIterator* it = nullptr;
    block->newIterator(it);
    for (; !it->done(); it->step()) {
      BmDbViewport* vp = nullptr;
      BmDbObjectId eid;
      it->getEntityId(eid);
      // The open asks for a viewport, so any other entity in the block fails it and is passed
      // over.
      if (bmdbOpenObject(vp, eid, BmDb::kForRead) != Brim::eOk) continue;
      // Number 1 is the paper-space sheet's own viewport, not a window into the model, so its list
      // is left out.
      if (vp->number() != 1) {
        BmDbObjectIdArray ids;
        vp->getFrozenLayerList(ids);
        for (BmDbObjectId layer : ids) {
          BmDbLayerTableRecord* l = nullptr;
          bmdbOpenObject(l, layer, BmDb::kForRead);
          names.push_back(brimlo::text::narrow(l->name()));
          l->close();
        }
      }
      vp->close();
    }
    delete it;
    block->close();
    return names;
  }
};

TEST_F(EngineTest, ReadsEveryLayerInTableOrderWithItsStatesAndUnlocksThem) {
  auto state = make_state();
  std::vector<std::wstring> names;
  for (POSITION pos = state->m_sourceLayers.GetHeadPosition(); pos;)
    names.push_back(std::wstring(static_cast<CLyrRcd*>(state->m_sourceLayers.GetNext(pos))->m_name));
  EXPECT_EQ(names, (std::vector<std::wstring>{L"0", L"Defpoints", L"wall", L"Door", L"window", L"furn", L"text",
                                              L"old", L"empty", L"gone", L"XR|wall", L"VIEWPORTS"}));
  CLyrRcd* old = source(*state, L"old");
  // The record keeps the states found on entry. The layer itself is unlocked meanwhile, as the
  // next line shows, so the record is what the lock can later be restored from.
  EXPECT_TRUE(old->m_isFrozen && old->m_isLocked && old->m_needsRegen);
  EXPECT_FALSE(layer(L"old").locked);  // unlocked while the state exists
  EXPECT_TRUE(layer(L"old").frozen);
  CLyrRcd* dependent = source(*state, L"XR|wall");
  // A layer dependent on an external reference counts as in use, unlike gone and empty below.
  EXPECT_TRUE(dependent->m_isDependent && dependent->m_inUse);
  EXPECT_FALSE(source(*state, L"gone")->m_inUse);
  EXPECT_FALSE(source(*state, L"empty")->m_inUse);
  EXPECT_TRUE(source(*state, L"wall")->m_inUse);
  EXPECT_EQ(source(*state, L"wall")->m_color.colorIndex(), 1);
  EXPECT_EQ(std::wstring(source(*state, L"old")->m_linetype), L"Continuous");
  // A colour-dependent drawing gives no source record a plot-style name.
  EXPECT_TRUE(state->m_colorDependentPlotStyles);
  EXPECT_TRUE(source(*state, L"wall")->m_plotStyle.IsEmpty());
}

// Layers share a few plot styles, each read once for all of them: every
// layer still gets its own, and a layer without one keeps none.
TEST_F(EngineTest, NamedPlotStylesAreReadForEveryLayer) {
  {
    // The styles must exist in the dictionary before setPlotStyleName can assign them by name. The
    // dictionary is closed again before the layers are opened.
    BmDbDictionary* dict = nullptr;
    ASSERT_EQ(db()->getPlotStyleNameDictionary(dict, BmDb::kForWrite), Brim::eOk);
    for (const wchar_t* name : {L"Wide", L"Thin"}) {
      // setAt makes the placeholder part of the database, so it is closed afterwards and not
      // deleted.
      auto* placeholder = new BmDbPlaceHolder;
      BmDbObjectId id;
      ASSERT_EQ(dict->setAt(name, placeholder, id), Brim::eOk);
      placeholder->close();
    }
    dict->close();
  }
  // The styles alternate in table order, Wide, Thin, Wide, Thin, so a name carried over from the
  // previous layer would be wrong each time.
  const std::pair<const wchar_t*, const wchar_t*> styles[] = {
      {L"wall", L"Wide"}, {L"Door", L"Thin"}, {L"window", L"Wide"}, {L"furn", L"Thin"}};
  for (const auto& [name, style] : styles) {
    fixture::Open<BmDbLayerTableRecord> layer(fixture::record(db()->layerTableId(), name), BmDb::kForWrite);
    ASSERT_EQ(layer->setPlotStyleName(style), Brim::eOk);
  }
  // Built by hand because make_state reads the source layers before it returns, and the plot-style
  // mode has to be cleared before that reading.
  auto state = std::make_unique<CStratmap>();
  MakeLayerZeroCurrent(state->m_layerZeroId, state->m_previousClayer);
  state->m_colorDependentPlotStyles = false;  // as in a drawing of named plot styles
  state->ReadSourceLayers();
  for (const auto& [name, style] : styles)
    EXPECT_EQ(std::wstring(source(*state, name)->m_plotStyle), style) << brimlo::text::narrow(name);
  // text was given no style, so the expected value is whatever the host reports for it, or empty
  // when it reports an error. The test thus assumes no particular default.
  BmString unnamed;
  {
    fixture::Open<BmDbLayerTableRecord> layer(fixture::record(db()->layerTableId(), L"text"), BmDb::kForRead);
    if (layer->plotStyleName(unnamed) != Brim::eOk) unnamed = L"";
  }
  EXPECT_EQ(std::wstring(source(*state, L"text")->m_plotStyle), std::wstring(unnamed.kwszPtr()));
}

// Linetype names are read once per linetype: layers whose linetypes
// alternate each still get their own.
TEST_F(EngineTest, LinetypeNamesAreReadForEveryLayer) {
  std::vector<BmDbObjectId> linetypes;
  {
    BmDbLinetypeTable* table = nullptr;
    ASSERT_EQ(db()->getSymbolTable(table, BmDb::kForWrite), Brim::eOk);
    for (const wchar_t* name : {L"STRAT_A", L"STRAT_B"}) {
      auto* linetype = new BmDbLinetypeTableRecord;
      ASSERT_EQ(linetype->setName(name), Brim::eOk);
      // emplace_back returns a reference to the new null id, which add fills in. The vector
      // therefore holds STRAT_A at index 0 and STRAT_B at index 1.
      ASSERT_EQ(table->add(linetypes.emplace_back(), linetype), Brim::eOk);
      linetype->close();
    }
    table->close();
  }
  // The second value is an index into linetypes. In table order it runs 0, 1, 1, 0, 1, so there
  // are both changes and repeats between neighbouring layers.
  const std::pair<const wchar_t*, int> layers[] = {{L"wall", 0}, {L"Door", 1}, {L"window", 1}, {L"furn", 0}, {L"text", 1}};
  for (const auto& [name, linetype] : layers) {
    fixture::Open<BmDbLayerTableRecord> layer(fixture::record(db()->layerTableId(), name), BmDb::kForWrite);
    ASSERT_EQ(layer->setLinetypeObjectId(linetypes[linetype]), Brim::eOk);
  }
  auto state = make_state();
  for (const auto& [name, linetype] : layers)
    EXPECT_EQ(std::wstring(source(*state, name)->m_linetype), linetype ? L"STRAT_B" : L"STRAT_A")
        << brimlo::text::narrow(name);
  EXPECT_EQ(std::wstring(source(*state, L"old")->m_linetype), L"Continuous");
}

TEST_F(EngineTest, ViewLayersStartsWithEveryLayerButZeroHidden) {
  auto state = make_state(true);
  EXPECT_FALSE(layer(L"0").off);
  EXPECT_TRUE(source(*state, L"0")->m_shown);
  for (const wchar_t* name : {L"wall", L"old"}) {
    EXPECT_TRUE(layer(name).off) << brimlo::text::narrow(name);
    // old is frozen in the drawing, but with layers being viewed it is thawed and hidden by its
    // off state alone, like the others.
    EXPECT_FALSE(layer(name).frozen);
    EXPECT_FALSE(source(*state, name)->m_shown);
  }
  ShowLayer(source(*state, L"old"));
  EXPECT_FALSE(layer(L"old").off);
  // old was frozen on entry and so needed a regeneration when first shown. Showing it clears the
  // mark, and hiding it again works through the off state only.
  EXPECT_FALSE(source(*state, L"old")->m_needsRegen);  // regenerated once
  HideLayer(source(*state, L"old"));
  EXPECT_TRUE(layer(L"old").off);
}

TEST_F(EngineTest, MovesEntitiesOfMappedLayersEverywhereAndResetsThemToByLayer) {
  auto state = translate(true, true);
  auto model = entities(L"*Model_Space");
  // Six entities and one attribute. The assertion stops the test before the fixed indexes below
  // could run past the end.
  ASSERT_EQ(model.size(), 7u);
  // LINE wall, LINE "WALL", LINE Door, LINE window, CIRCLE old, INSERT furn + ATTRIB.
  EXPECT_EQ(model[0].layer, "wall");  // WALL names the same layer as wall
  // 256 is the colour index for ByLayer. Entities already on the right layer are reset too, since
  // wall is mapped, although only to its own name.
  EXPECT_EQ(model[0].color, 256);
  EXPECT_EQ(model[0].linetype, "ByLayer");
  EXPECT_EQ(model[1].layer, "wall");
  EXPECT_EQ(model[2].layer, "A-DOOR");
  EXPECT_TRUE(model[2].transparencyByLayer);
  EXPECT_EQ(model[3].layer, "window");  // not mapped: untouched
  EXPECT_EQ(model[3].color, 5);
  EXPECT_EQ(model[4].layer, "old");
  EXPECT_EQ(model[5].type, "INSERT");
  EXPECT_EQ(model[5].layer, "A-FURN");
  EXPECT_EQ(model[6].type, "ATTRIB");
  EXPECT_EQ(model[6].layer, "A-FURN");

  // furn and text share one target, so everything listed from this block ends on A-FURN, whichever
  // of the two it was on.
  auto table = entities(L"TABLE");
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(table[0].layer, "A-FURN");  // circle
  EXPECT_EQ(table[1].layer, "A-FURN");  // nested reference
  EXPECT_EQ(table[2].layer, "A-FURN");  // attribute definition on text
  EXPECT_EQ(entities(L"CHAIR")[0].layer, "A-FURN");
  EXPECT_EQ(entities(L"CHAIR")[0].color, 256);
  EXPECT_EQ(entities(L"XR")[0].layer, "wall");  // external references are never changed
  EXPECT_EQ(entities(L"*Paper_Space").back().layer, "A-DOOR");

  // The viewport no longer freezes the moved layer; its other frozen layer stays.
  EXPECT_EQ(frozen_in_viewport(), std::vector<std::string>{"window"});
}

TEST_F(EngineTest, SettingsOffKeepOwnPropertiesAndLeaveBlocksAndAttributes) {
  auto state = translate(false, false);
  auto model = entities(L"*Model_Space");
  EXPECT_EQ(model[0].layer, "wall");
  // The entity keeps the colour and linetype set on it, although its layer is mapped.
  EXPECT_EQ(model[0].color, 1);
  EXPECT_EQ(model[0].linetype, "DASHED");
  // With the by-layer settings off the layer still changes; only the entity's own colour, linetype
  // and transparency are left alone.
  EXPECT_EQ(model[2].layer, "A-DOOR");
  EXPECT_EQ(model[2].color, 2);
  EXPECT_FALSE(model[2].transparencyByLayer);
  EXPECT_EQ(model[5].layer, "A-FURN");  // the reference itself moves
  EXPECT_EQ(model[6].layer, "furn");    // its attribute does not
  EXPECT_EQ(entities(L"TABLE")[0].layer, "furn");
}

TEST_F(EngineTest, TargetLayersAreAppliedOnceAndKeepTheirStates) {
  auto state = make_state();
  // No drawing at hand defines this linetype, so the new layer must fall back to Continuous and
  // still receive its colour and line weight.
  CLyrRcd* furniture = add_target(*state, L"A-FURN", 30, L"NOSUCH");
  furniture->m_lineWeight = 50;
  CLyrRcd* old = add_target(*state, L"OLD", 6, L"DASHED");  // an existing, frozen layer
  old->m_isOff = true;                                       // a record's states are never applied
  map(*state, L"furn", furniture);
  map(*state, L"text", furniture);
  // Maps gone to a target whose name matches the existing layer old ignoring case. That layer is
  // to be updated in place, so the destination below equals old's own id.
  map(*state, L"gone", old);
  state->UpdateTargetLayers();
  EXPECT_TRUE(furniture->m_applied && old->m_applied);
  // Two sources mapped to one target record get the same layer, not one created for each.
  EXPECT_EQ(source(*state, L"furn")->m_destinationId, source(*state, L"text")->m_destinationId);
  EXPECT_EQ(source(*state, L"gone")->m_destinationId, source(*state, L"old")->m_layerId);

  auto created = layer(L"A-FURN");
  EXPECT_TRUE(created.exists && !created.off && !created.frozen && !created.locked);
  EXPECT_EQ(created.color, 30);
  EXPECT_EQ(created.linetype, "Continuous");  // a linetype nobody supplies
  EXPECT_EQ(created.lineWeight, 50);
  auto updated = layer(L"old");
  EXPECT_TRUE(updated.frozen);
  // The record says off, but the layer stays on and, as checked above, frozen: an update takes
  // over colour and linetype and leaves the layer's states as they were.
  EXPECT_FALSE(updated.off);
  EXPECT_EQ(updated.color, 6);
  EXPECT_EQ(updated.linetype, "DASHED");
}

TEST_F(EngineTest, LinetypesComeFromTheSourceDrawingOnlyWhenMissing) {
  BmDbDatabase other(true, true);
  BmDbObjectId id;
  EXPECT_TRUE(FindOrCloneLinetype(L"DASHED", id, nullptr, db()));  // already there
  // The result true means that the linetype is available. The id is filled only when a copy was
  // made, so it stays null for one already there.
  EXPECT_TRUE(id.isNull());
  // Without a source database nothing can be copied, so a missing linetype gives false.
  EXPECT_FALSE(FindOrCloneLinetype(L"DASHED", id, nullptr, &other));  // no source
  EXPECT_TRUE(FindOrCloneLinetype(L"DASHED", id, db(), &other));
  EXPECT_FALSE(id.isNull());
  EXPECT_EQ(id.database(), &other);
  // Clears the id left by the copy above; otherwise the final null check would see the old value
  // instead of what this call leaves.
  id = BmDbObjectId();
  EXPECT_FALSE(FindOrCloneLinetype(L"NOSUCH", id, db(), &other));
  EXPECT_TRUE(id.isNull());
}

TEST_F(EngineTest, RestoresTheCurrentLayerAndEveryStateAtTheEnd) {
  BmDbObjectId wall;
  {
    BmDbLayerTable* t = nullptr;
    db()->getSymbolTable(t, BmDb::kForRead);
    t->getAt(L"wall", wall);
    t->close();
  }
  // Makes a layer other than 0 current, so building the state has to switch and restoring has to
  // switch back.
  ASSERT_EQ(db()->setClayer(wall), Brim::eOk);
  auto state = make_state(true);
  EXPECT_EQ(clayer_name(), "0");
  state->RestoreLayerStates();
  EXPECT_EQ(clayer_name(), "wall");
  auto old = layer(L"old");
  // Undoes both kinds of change: the unlocking when the state was built, and the thawing and
  // turning off that came with viewing layers. Door, on before, is on again.
  EXPECT_TRUE(old.frozen && old.locked && !old.off);
  EXPECT_FALSE(layer(L"Door").off);
}

TEST_F(EngineTest, PurgeAtStartSparesMappedLayersAndZeroTakesOverWithItsOwnLock) {
  BmDbObjectId gone;
  {
    BmDbLayerTable* t = nullptr;
    db()->getSymbolTable(t, BmDb::kForRead);
    t->getAt(L"gone", gone);
    t->close();
    BmDbLayerTableRecord* zero = nullptr;
    bmdbOpenObject(zero, db()->layerZero(), BmDb::kForWrite);
    // Layer 0 is locked in the drawing itself, so this lock has to survive even though 0 becomes
    // the current layer at the end.
    zero->setIsLocked(true);
    zero->close();
  }
  ASSERT_EQ(db()->setClayer(gone), Brim::eOk);
  auto state = make_state();
  // gone was current on entry, yet it is listed because make_state put layer 0 in its place before
  // collecting.
  ASSERT_TRUE(state->m_purgeableAtStart.contains(gone));
  map(*state, L"empty", add_target(*state, L"A-EMPTY", 4));
  state->PurgeUnreferencedAtStart();
  EXPECT_TRUE(state->m_purgeableAtStart.isEmpty());
  EXPECT_FALSE(layer(L"gone").exists);
  EXPECT_TRUE(layer(L"empty").exists);  // mapped: left for the translation
  EXPECT_TRUE(source(*state, L"empty")->m_mapped);
  // The layer to return to was erased by the purge, so layer 0 stays current and gets its own
  // saved states back.
  state->RestoreLayerStates();
  EXPECT_EQ(clayer_name(), "0");
  auto zero = layer(L"0");
  EXPECT_TRUE(zero.locked && !zero.frozen && !zero.off);
}

TEST_F(EngineTest, ErasingKeepsOrRestoresTheLayerCurrentOnEntry) {
  // Takes the id directly from the table of the drawing now open, so it has to be called again
  // after each reopening.
  auto id_of = [&](const wchar_t* name) {
    BmDbLayerTable* t = nullptr;
    db()->getSymbolTable(t, BmDb::kForRead);
    BmDbObjectId id;
    t->getAt(name, id);
    t->close();
    return id;
  };
  struct Row {
    const wchar_t* current;
    std::vector<const wchar_t*> erase;
    std::string current_after;
    // Counts layers, not ids: the last row passes three ids with gone twice and expects 2.
    int erased;
  } rows[] = {{L"gone", {L"gone", L"empty"}, "0", 2},
              {L"wall", {L"gone"}, "wall", 1},
              {L"wall", {}, "wall", 0},
              // Either order of the two is out of the table's, and an id may come twice.
              {L"wall", {L"empty", L"gone"}, "wall", 2},
              {L"wall", {L"gone", L"empty", L"gone"}, "wall", 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(brimlo::text::narrow(row.current));
    // Reopens the drawing for every row, because the rows before have erased layers that this one
    // needs.
    open_fixture("work.dxf");
    // MakeLayerZeroCurrent is not called here, so in the first row EraseLayers meets a layer that
    // is still current; it must move to layer 0 to erase it.
    ASSERT_EQ(db()->setClayer(id_of(row.current)), Brim::eOk);
    BmDbObjectIdArray ids;
    for (const wchar_t* name : row.erase) ids.append(id_of(name));
    EXPECT_EQ(EraseLayers(ids), row.erased);
    // The call empties the caller's array, so the checks below go by the row's names and not by
    // the ids.
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_EQ(clayer_name(), row.current_after);
    for (const wchar_t* name : row.erase) EXPECT_FALSE(layer(name).exists);
  }
}

TEST_F(EngineTest, LayerZeroBecomesCurrentThawedAndOnUnlessItAlreadyIs) {
  BmDbLayerTableRecord* zero = nullptr;
  bmdbOpenObject(zero, db()->layerZero(), BmDb::kForWrite);
  // Turned off while it is current, so the first call can show that it leaves the states of an
  // already current layer 0 alone.
  zero->setIsOff(true);
  zero->close();
  BmDbObjectId layerZero, previous;
  MakeLayerZeroCurrent(layerZero, previous);
  // Equal ids are how a caller can tell that layer 0 was current already.
  EXPECT_EQ(layerZero, previous);
  EXPECT_TRUE(layer(L"0").off);  // already current: nothing changes

  BmDbLayerTable* t = nullptr;
  db()->getSymbolTable(t, BmDb::kForRead);
  BmDbObjectId window;
  t->getAt(L"window", window);
  t->close();
  ASSERT_EQ(db()->setClayer(window), Brim::eOk);
  // Now window is current, so the same call switches, hands back window as the layer to restore
  // and turns layer 0 on.
  MakeLayerZeroCurrent(layerZero, previous);
  EXPECT_EQ(previous, window);
  EXPECT_EQ(clayer_name(), "0");
  EXPECT_FALSE(layer(L"0").off);
}

}  // namespace

namespace {

using SmallEngineTest = fixture::StratmapTest;

TEST_F(SmallEngineTest, BlocksDependentOnAnExternalReferenceAreNeverChanged) {
  fixture::Extra e;
  e.layers = fixture::layer_record("100", "a");
  // The two blocks each hold one line on layer a and differ in name and flags, so any difference
  // in the result comes from the dependence.
  e.block_records = fixture::table_record("BLOCK_RECORD", "110", "9", "XR|INNER", "70 0") +
                    fixture::table_record("BLOCK_RECORD", "120", "9", "OWN", "70 0");
  // Flags 16 and 32 mark the first block as dependent on an external reference; the second has
  // none.
  e.blocks = fixture::block({"110", "111", "112", "XR|INNER", 16 | 32}, fixture::line("113", "110", "a")) +
             fixture::block({"120", "121", "122", "OWN", 0}, fixture::line("123", "120", "a"));
  open(fixture::drawing(e));
  auto state = make_state();
  map(*state, L"a", add_target(*state, L"T", 1));
  state->UpdateTargetLayers();
  // RelayerLayouts is not needed, because both lines lie in block definitions and not in a layout.
  state->RelayerBlocks();
  EXPECT_EQ(entities(L"XR|INNER")[0].layer, "a");
  EXPECT_EQ(entities(L"OWN")[0].layer, "T");
}

}  // namespace
