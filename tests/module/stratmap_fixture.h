// stratmap_fixture.h - an editor session with a drawing open and the module's
// code linked in: the translation state built as the commands build it, the
// resource library loaded, and readers of what a translation left behind.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "brimlo/bm_db_dictionary.h"
#include "brimlo/bm_db_symbol_table.h"
#include "brimlo/bm_rx_modules.h"
#include "dialogs/stratmap.h"
#include "editor_fixture.h"
#include "engine/preparation.h"
#include "entry/resource_access.h"

namespace fixture {

namespace fs = std::filesystem;

inline const fs::path kModuleData = BRIMLO_MODULE_TEST_DATA;
inline const fs::path kModuleBin = BRIMLO_BIN_DIR;

// Binary mode keeps line ends and NUL bytes as they are. A file that cannot be opened gives an
// empty string and no error, so a wrong fixture name only shows up later.
inline std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

/// What the tests read back of one entity.
struct EntityState {
  std::string type, layer;
  int color = 0;
  std::string linetype;
  bool transparencyByLayer = false;
};

// The constructor loads the resource library into the global handle before any SetUp runs, and the
// destructor frees it after the test body, so states and messages made in a test can use it
// throughout.
class StratmapTest : public EditorTest {
 protected:
  StratmapTest() {
    g_hResourceDll = BmUtResource::loadDll((kModuleBin / "StratmapRes.dll").wstring().c_str());
    EXPECT_NE(g_hResourceDll, nullptr);
  }
  ~StratmapTest() override {
    BmUtResource::freeDll(g_hResourceDll);
    g_hResourceDll = nullptr;
  }

  /// Opens a fixture of the data folder, copied into the test's folder.
  brimlo::editor::Document* open_fixture(const std::string& name) { return open(read_file(kModuleData / name), name); }

  // Asks the host on every call, so after a test opens another drawing the readers below follow
  // it.
  BmDbDatabase* db() { return bmdbHostApplicationServices()->workingDatabase(); }

  /// A state as the command builds it: layer "0" current, purgeable layers
  /// noted, source layers read.
  std::unique_ptr<CStratmap> make_state(bool viewLayers = false) {
    auto state = std::make_unique<CStratmap>();
    // Has to come before the purgeable layers are collected: a layer that was current on entry,
    // such as gone in the purge test, can only be listed once layer 0 has taken its place.
    MakeLayerZeroCurrent(state->m_layerZeroId, state->m_previousClayer);
    CollectPurgeableLayers(state->m_purgeableAtStart);
    // Must be set before ReadSourceLayers, which hides the layers while reading them when this is
    // on.
    state->m_viewLayers = viewLayers;
    state->ReadSourceLayers();
    return state;
  }

  // Matches the exact spelling, case included. A missing name records a failure and returns null.
  static CLyrRcd* source(CStratmap& state, const wchar_t* name) {
    for (POSITION pos = state.m_sourceLayers.GetHeadPosition(); pos;) {
      auto* r = static_cast<CLyrRcd*>(state.m_sourceLayers.GetNext(pos));
      if (r->m_name == name) return r;
    }
    ADD_FAILURE() << "no source record " << brimlo::text::narrow(name);
    return nullptr;
  }

  /// A target record appended to the state.
  static CLyrRcd* add_target(CStratmap& state, const wchar_t* name, int color, const wchar_t* linetype = L"Continuous") {
    // Appends without looking for an equal name, so tests can add targets that differ from a
    // drawing layer only in case.
    auto* r = new CLyrRcd;
    r->m_name = name;
    r->m_color.setColorIndex(static_cast<std::int16_t>(color));
    r->m_linetype = linetype;
    state.m_targetLayers.AddTail(r);
    return r;
  }

  static void map(CStratmap& state, const wchar_t* source_name, CLyrRcd* target) {
    // The 10 is the block size by which the list grows, not a limit. The list holds bare pointers,
    // so its end leaves the source record alive.
    CObList list(10);
    list.AddTail(source(state, source_name));
    state.MapLayers(list, target);
  }

  /// Every entity of a block (by name), with attributes of references.
  std::vector<EntityState> entities(const wchar_t* block_name) {
    // The result is flat: a reference is followed directly by its attributes. In work.dxf's model
    // space the INSERT is entry 5 and its ATTRIB entry 6, and tests index accordingly.
    std::vector<EntityState> out;
    BmDbBlockTable* table = nullptr;
    EXPECT_EQ(db()->getSymbolTable(table, BmDb::kForRead), Brim::eOk);
    BmDbObjectId id;
    EXPECT_EQ(table->getAt(block_name, id), Brim::eOk) << brimlo::text::narrow(block_name);
    table->close();
    BmDbBlockTableRecord* block = nullptr;
    EXPECT_EQ(bmdbOpenObject(block, id, BmDb::kForRead), Brim::eOk);
    BmDbBlockTableRecordIterator* it = nullptr;
    block->newIterator(it);
    for (; !it->done(); it->step()) {
      BmDbEntity* e = nullptr;
      EXPECT_EQ(it->getEntity(e, BmDb::kForRead), Brim::eOk);
      out.push_back(state_of(e));
      // The block iterator does not visit attributes, which belong to their reference, so they are
      // walked here while the reference is still open.
      if (auto* ref = BmDbBlockReference::cast(e)) {
        std::unique_ptr<BmDbObjectIterator> attributes(ref->attributeIterator());
        for (; !attributes->done(); attributes->step()) {
          BmDbEntity* a = nullptr;
          EXPECT_EQ(bmdbOpenObject(a, attributes->objectId(), BmDb::kForRead), Brim::eOk);
          out.push_back(state_of(a));
          a->close();
        }
      }
      e->close();
    }
    // newIterator hands the iterator to the caller, who deletes it.
    delete it;
    block->close();
    return out;
  }

  // Copies all values out, so the result stays valid after the entity is closed.
  static EntityState state_of(const BmDbEntity* e) {
    return {std::string(e->dxfName()), brimlo::text::narrow(e->layer()), e->colorIndex(),
            brimlo::text::narrow(e->linetype()), e->transparency().isByLayer()};
  }

  /// Layer states by name; missing when the layer is gone.
  struct LayerState {
    bool exists = false, off = false, frozen = false, locked = false;
    int color = 0;
    std::string linetype;
    int lineWeight = 0;
  };
  // A missing layer is not a failure here: the defaults come back with exists false, which is how
  // tests check that a layer was erased.
  LayerState layer(const wchar_t* name) {
    LayerState s;
    BmDbLayerTable* table = nullptr;
    EXPECT_EQ(db()->getSymbolTable(table, BmDb::kForRead), Brim::eOk);
    BmDbObjectId id;
    if (table->getAt(name, id) == Brim::eOk) {
      BmDbLayerTableRecord* l = nullptr;
      EXPECT_EQ(bmdbOpenObject(l, id, BmDb::kForRead), Brim::eOk);
      s = {true, l->isOff(), l->isFrozen(), l->isLocked(), l->color().colorIndex(), {}, l->lineWeight()};
      BmDbLinetypeTableRecord* lt = nullptr;
      if (bmdbOpenObject(lt, l->linetypeObjectId(), BmDb::kForRead) == Brim::eOk) {
        s.linetype = brimlo::text::narrow(lt->name());
        lt->close();
      }
      l->close();
    }
    table->close();
    return s;
  }

  std::string clayer_name() {
    BmDbLayerTableRecord* l = nullptr;
    EXPECT_EQ(bmdbOpenObject(l, db()->clayer(), BmDb::kForRead), Brim::eOk);
    std::string name = brimlo::text::narrow(l->name());
    l->close();
    return name;
  }
};

}  // namespace fixture
