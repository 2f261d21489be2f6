// mapping_patterns_test.cpp - saved source names that are patterns: which
// layers they map next to saved layer names, what saving keeps of them, and
// the descriptions that travel with standard layers.
#include "files/mapping_app.h"
#include "files/table_drawing.h"
#include "stratmap_fixture.h"

namespace {

using fixture::StratmapTest;

/// A layer record of a fixture file with the names of its saved-mapping list.
std::string standard_layer(const char* handle, const char* name, std::vector<const char*> saved,
                           const char* description = nullptr) {
  std::string extra = "370 -3\n390 13\n";
  if (!saved.empty()) extra += "1001 BMSTRATMAP\n";
  for (const char* s : saved) extra += std::string("1000 ") + s + "\n";
  if (description) extra += std::string("1001 AcAecLayerStandard\n1000\n1000 ") + description + "\n";
  return fixture::layer_record(handle, name, {.extra = extra});
}

class PatternTest : public StratmapTest {
 protected:
  /// The working drawing: the layers consultants' drawings bring.
  void SetUp() override {
    std::string layers;
    int handle = 0x100;
    for (const char* name :
         {"A-WALL-EXT", "A-WALL-INT", "WALL_OLD", "wall", "W1", "W22", "Door", "Glass", "Defpoints"}) {
      layers += fixture::layer_record(fixture::handle_after("100", handle++ - 0x100), name);
    }
    layers += fixture::layer_record("120", "XR|DOOR", {.flags = 16 | 32});
    open(fixture::drawing({.layers = layers}), "work.dxf");
  }

  /// The standards file: patterns and names on its layers, in this order.
  std::wstring office() {
    const std::string layers =
        standard_layer("200", "T-WALL", {"*WALL*"}, "Walls, outer and inner") +
        standard_layer("201", "T-OLD", {"*_OLD", "wall"}) +  // the name beats the earlier pattern
        standard_layer("202", "T-NUM", {"W#,W##*"}) +        // alternatives, and # for a digit
        standard_layer("203", "T-GLAZ", {"*GLAZ*"}) +        // matches nothing here
        standard_layer("204", "T-REST", {"~*WALL*"});        // every other layer
    dir_.write("office.dxf", fixture::drawing({.layers = layers,
                                               .appids = fixture::appid_record("1FF", "BMSTRATMAP") +
                                                         fixture::appid_record("1FE", "AcAecLayerStandard")}));
    return dir_.file("office.dxf");
  }

  static std::map<std::string, std::string> mappings(const CStratmap& state) {
    std::map<std::string, std::string> out;
    for (POSITION pos = state.m_sourceLayers.GetHeadPosition(); pos;) {
      auto* r = static_cast<const CLyrRcd*>(state.m_sourceLayers.GetNext(pos));
      out[brimlo::text::narrow(r->m_name.GetString())] =
          r->m_mapped ? brimlo::text::narrow(r->m_target->m_name.GetString()) : "";
    }
    return out;
  }

  /// Each layer of a file with its saved names and description.
  std::vector<std::string> saved(const std::wstring& path) {
    std::vector<std::string> out;
    BmDbDatabase file(false, true);
    EXPECT_EQ(file.readDwgFile(path.c_str()), Brim::eOk);
    fixture::Open<BmDbLayerTable> table(file.layerTableId(), BmDb::kForRead);
    BmDbSymbolTableIterator* it = nullptr;
    table->newIterator(it);
    for (; !it->done(); it->step()) {
      BmDbLayerTableRecord* layer = nullptr;
      EXPECT_EQ(it->getRecord(layer, BmDb::kForRead), Brim::eOk);
      std::string line = brimlo::text::narrow(layer->name());
      resbuf* chain = layer->xData(kMappingAppName);
      for (resbuf* rb = chain; rb; rb = rb->rbnext)
        if (rb->restype == 1000) line += " " + brimlo::text::narrow(rb->resval.rstring);
      bmutRelRb(chain);
      if (!layer->description().empty()) line += " (" + brimlo::text::narrow(layer->description()) + ")";
      layer->close();
      out.push_back(line);
    }
    delete it;
    return out;
  }

  void save(CStratmap& state, const std::wstring& path) {
    CString failure;
    EXPECT_TRUE(WriteDrawingTable(state.BuildMappingTable(), path.c_str(), db(), false, failure))
        << brimlo::text::narrow(failure.GetString());
  }
};

TEST_F(PatternTest, PatternsMapWhatNoSavedNameMapsTheFirstMatchingOneFirst) {
  auto state = make_state();
  CObList mapped;
  ASSERT_TRUE(state->LoadStandardsFile(office().c_str(), mapped));
  const std::map<std::string, std::string> expected = {
      {"A-WALL-EXT", "T-WALL"},
      {"A-WALL-INT", "T-WALL"},
      {"WALL_OLD", "T-WALL"},  // *WALL* comes before *_OLD in the file
      {"wall", "T-OLD"},       // a saved name wins over any pattern
      {"W1", "T-NUM"},
      {"W22", "T-NUM"},
      {"Door", "T-REST"},
      {"Glass", "T-REST"},
      // Layer 0, the definition-points layer and a layer of an external
      // reference are left to saved names.
      {"0", ""},
      {"Defpoints", ""},
      {"XR|DOOR", ""},
  };
  EXPECT_EQ(mappings(*state), expected);
  // The name's mapping first, then the patterns' in the drawing's order.
  std::vector<std::string> order;
  for (POSITION pos = mapped.GetHeadPosition(); pos;)
    order.push_back(brimlo::text::narrow(static_cast<CLyrRcd*>(mapped.GetNext(pos))->m_name.GetString()));
  EXPECT_EQ(order,
            (std::vector<std::string>{"wall", "A-WALL-EXT", "A-WALL-INT", "WALL_OLD", "W1", "W22", "Door", "Glass"}));

  // A second file's patterns map only what the first left.
  const std::string more = standard_layer("200", "T-ALL", {"*"}) + standard_layer("201", "T-GLAZ", {"G*"});
  dir_.write("more.dxf", fixture::drawing({.layers = more, .appids = fixture::appid_record("1FF", "BMSTRATMAP")}));
  CObList again;
  ASSERT_TRUE(state->LoadStandardsFile(dir_.file("more.dxf").c_str(), again));
  EXPECT_TRUE(again.IsEmpty());
  EXPECT_EQ(mappings(*state), expected);
}

TEST_F(PatternTest, SavingKeepsEveryPatternAndAFileSavedAgainLosesNothing) {
  auto state = make_state();
  CObList mapped;
  ASSERT_TRUE(state->LoadStandardsFile(office().c_str(), mapped));
  save(*state, dir_.file("saved.dws"));
  // The patterns' targets in the patterns' order, each with the names of its
  // rows and then its patterns; a pattern that matched nothing stays.
  const std::vector<std::string> expected = {
      "0",
      "T-WALL A-WALL-EXT A-WALL-INT WALL_OLD *WALL* (Walls, outer and inner)",
      "T-OLD wall *_OLD",
      "T-NUM W1 W22 W#,W##*",
      "T-GLAZ *GLAZ*",
      "T-REST Door Glass ~*WALL*",
  };
  EXPECT_EQ(saved(dir_.file("saved.dws")), expected);

  // Loaded into another state and saved again: the same file.
  auto reloaded = make_state();
  CObList remapped;
  ASSERT_TRUE(reloaded->LoadStandardsFile(dir_.file("saved.dws").c_str(), remapped));
  EXPECT_EQ(mappings(*reloaded), mappings(*state));
  save(*reloaded, dir_.file("again.dws"));
  EXPECT_EQ(saved(dir_.file("again.dws")), expected);
}

TEST_F(PatternTest, TheDescriptionOfAStandardLayerGoesToItsTargetLayer) {
  auto state = make_state();
  CObList mapped;
  ASSERT_TRUE(state->LoadStandardsFile(office().c_str(), mapped));
  state->UpdateTargetLayers();
  fixture::Open<BmDbLayerTableRecord> wall(fixture::record(db()->layerTableId(), L"T-WALL"), BmDb::kForRead);
  ASSERT_TRUE(wall);
  EXPECT_EQ(wall->description(), L"Walls, outer and inner");
}

}  // namespace
