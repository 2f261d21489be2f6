// Layer properties: each one set on a layer read from a file and on a new
// layer, then saved and read back with every other property untouched; and
// the values layers refuse.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "db_fixture.h"

using fixture::Open;

namespace {

// A layer's properties as plain values, so that two layers, or one layer before and after a call,
// compare in one step. The defaults are what the tests expect of a layer nobody has changed,
// whether new or from the test file. A row therefore states only what it changes, and a setter
// that disturbs some other property fails the comparison. The linetype and plot style are held by
// name, because the expected values are compared with layers of two different databases.
struct Props {
  BmCmColor color{BmCm::kByACI};
  bool off = false, frozen = false, locked = false, vpdflt = false, plottable = true;
  std::wstring linetype = L"Continuous";
  BmDb::LineWeight weight = BmDb::kLnWtByLwDefault;
  std::wstring plotStyle = L"Normal";
  BmCmTransparency transparency;
  std::wstring description;
  // The defaulted comparison takes in every member, so a field added above counts at once. It must
  // then be filled in props() too, or it would keep its default on both sides and test nothing.
  bool operator==(const Props&) const = default;
};

// GoogleTest finds this through the namespace of Props and calls it when a comparison fails, so it
// has to stay in the same namespace as the struct. Flags show only where they differ from the
// defaults. Transparency is written as its raw word in hex, and the stream is set back to decimal
// afterwards.
void PrintTo(const Props& p, std::ostream* os) {
  *os << brimlo::text::narrow(p.color.colorNameForDisplay()) << (p.off ? " off" : "") << (p.frozen ? " frozen" : "")
      << (p.locked ? " locked" : "") << (p.vpdflt ? " vpdflt" : "") << (p.plottable ? "" : " no-plot") << " lt "
      << brimlo::text::narrow(p.linetype) << " lw " << p.weight << " ps " << brimlo::text::narrow(p.plotStyle)
      << " tr " << std::hex << p.transparency.serializeOut() << std::dec << " desc "
      << brimlo::text::narrow(p.description);
}

// Takes the snapshot through the public getters of an open layer. The linetype is a reference to
// another record, which is opened for reading just long enough to fetch its name.
Props props(const BmDbLayerTableRecord& r) {
  Props p;
  p.color = r.color();
  p.off = r.isOff();
  p.frozen = r.isFrozen();
  p.locked = r.isLocked();
  p.vpdflt = r.VPDFLT();
  p.plottable = r.isPlottable();
  Open<BmDbLinetypeTableRecord> lt(r.linetypeObjectId(), BmDb::kForRead);
  // A linetype that cannot be opened gives a name no row expects, so the comparison fails with a
  // readable message instead of going through a null pointer.
  p.linetype = lt ? lt->name() : L"(none)";
  p.weight = r.lineWeight();
  p.plotStyle = r.plotStyleName().str();
  p.transparency = r.transparency();
  p.description = r.description();
  return p;
}

/// The layer's transparency as its extended data holds it; 0 when absent.
std::int32_t transparency_xdata(const BmDbLayerTableRecord& r) {
  // The chain starts with the application name and the value follows it, so the second link is the
  // one to read. Its type is checked before the long is taken, and a chain that is missing, too
  // short or of another type gives 0.
  resbuf* rb = r.xData(L"AcCmTransparency");
  std::int32_t value = rb && rb->rbnext && rb->rbnext->restype == 1071 ? rb->rbnext->resval.rlong : 0;
  // The chain belongs to the caller. The value was copied out above, so nothing points into it any
  // more.
  bmutRelRb(rb);
  return value;
}

// One change to a layer and its expected result. apply works on the open layer and returns the
// status of its last setter; expect makes the same change to a default Props. The two flags give
// the layer in the file a value to start with, so that replacing or clearing has something to act
// on there, while the new layer starts without one.
struct Row {
  const char* what;
  std::function<Brim::ErrorStatus(BmDbLayerTableRecord&, BmDbDatabase&)> apply;
  std::function<void(Props&)> expect;
  bool fileHasTransparency = false;
  bool fileHasDescription = false;
};

BmCmColor color_of(std::int16_t index) {
  BmCmColor c;
  c.setColorIndex(index);
  return c;
}

// The RGB values are the same either way, so the two rows using this differ only in the colour and
// book names.
BmCmColor rgb_with_book(bool withBook) {
  BmCmColor c;
  c.setRGB(10, 20, 30);
  if (withBook) c.setNames(L"Sky", L"MYBOOK");
  return c;
}

// The position in this list ties everything together: row 3 is tested on the layers File3 and
// New3. A row whose expect does nothing says that the layer must end up with the defaults, as when
// NORMAL is set and the existing Normal stays.
std::vector<Row> rows() {
  using L = BmDbLayerTableRecord;
  using D = BmDbDatabase;
  return {
      {"colour index", [](L& l, D&) { return l.setColor(color_of(1)); }, [](Props& p) { p.color = color_of(1); }},
      {"true colour", [](L& l, D&) { return l.setColor(rgb_with_book(false)); },
       [](Props& p) { p.color = rgb_with_book(false); }},
      {"true colour with book", [](L& l, D&) { return l.setColor(rgb_with_book(true)); },
       [](Props& p) { p.color = rgb_with_book(true); }},
      {"off keeps the colour",
       [](L& l, D&) {
         // Only the last status is returned. Should this first call fail, the missing colour shows
         // up in the comparison.
         l.setColor(color_of(3));
         return l.setIsOff(true);
       },
       [](Props& p) {
         p.color = color_of(3);
         p.off = true;
       }},
      {"frozen", [](L& l, D&) { return l.setIsFrozen(true); }, [](Props& p) { p.frozen = true; }},
      {"locked", [](L& l, D&) { return l.setIsLocked(true); }, [](Props& p) { p.locked = true; }},
      {"frozen in new viewports", [](L& l, D&) { return l.setVPDFLT(true); }, [](Props& p) { p.vpdflt = true; }},
      {"all flags, then one cleared",
       [](L& l, D&) {
         // Three flags go on and the middle one comes off again, so clearing one must leave the
         // other two: frozen and vpdflt stay, locked does not.
         l.setIsFrozen(true);
         l.setIsLocked(true);
         l.setVPDFLT(true);
         return l.setIsLocked(false);
       },
       [](Props& p) { p.frozen = p.vpdflt = true; }},
      {"not plottable", [](L& l, D&) { return l.setIsPlottable(false); }, [](Props& p) { p.plottable = false; }},
      {"linetype", [](L& l, D& db) { return l.setLinetypeObjectId(fixture::record(db.linetypeTableId(), L"Hidden")); },
       [](Props& p) { p.linetype = L"Hidden"; }},
      {"line weight", [](L& l, D&) { return l.setLineWeight(BmDb::kLnWt050); },
       [](Props& p) { p.weight = BmDb::kLnWt050; }},
      {"unknown plot style is added", [](L& l, D&) { return l.setPlotStyleName(L"Thick"); },
       [](Props& p) { p.plotStyle = L"Thick"; }},
      {"known plot style in another case", [](L& l, D&) { return l.setPlotStyleName(L"NORMAL"); }, [](Props&) {}},
      {"transparency", [](L& l, D&) { return l.setTransparency(BmCmTransparency(51)); },
       [](Props& p) { p.transparency = BmCmTransparency(51); }},
      {"transparency cleared", [](L& l, D&) { return l.setTransparency(BmCmTransparency()); }, [](Props&) {},
       true},
      {"description replaced", [](L& l, D&) { return l.setDescription(L"Au\u00dfenw\u00e4nde, 30 cm"); },
       [](Props& p) { p.description = L"Au\u00dfenw\u00e4nde, 30 cm"; }, false, true},
      {"description cleared", [](L& l, D&) { return l.setDescription(L""); }, [](Props&) {}, false, true},
  };
}

// Writes one layer record per row. Handles count up from 200, which keeps them clear of the 120 to
// 122 given to the linetype and the applications.
std::string file_layers(const std::vector<Row>& list) {
  std::string text;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Group 370 is the line weight and 390 the handle of the plot style. Both have to read back as
    // the defaults in Props, or every row would fail on its file layer.
    std::string extra = "370 -3\n390 13\n";
    // 33554483 is 0x02000033, whose low byte 0x33 is 51; the test expects it to read as
    // BmCmTransparency(51).
    if (list[i].fileHasTransparency) extra += "1001 AcCmTransparency\n1071 33554483\n";
    // As other programs write it: a first string, then the description.
    if (list[i].fileHasDescription) extra += "1001 AcAecLayerStandard\n1000\n1000 Old walls\n";
    text += fixture::layer_record(std::to_string(200 + i), "File" + std::to_string(i), {.extra = extra});
  }
  return text;
}

// Applies each row to two layers, compares the file layer in memory, then saves once and compares
// both layers in the drawing read back.
TEST(Layer, PropertiesSurviveSaving) {
  const std::vector<Row> list = rows();
  fixture::TempDir dir;
  // The Hidden linetype is there for the linetype row to find. Both applications are registered
  // because extended data has to name a registered application.
  auto db = fixture::read(
      dir, fixture::drawing({.layers = file_layers(list),
                             .linetypes = fixture::linetype_record(
                                 "120", "Hidden", {.description = "hidden", .dashes = {{0.25}, {-0.125}}}),
                             .appids = fixture::appid_record("121", "AcCmTransparency") +
                                       fixture::appid_record("122", "AcAecLayerStandard")}));
  // Each row on a layer of the file and on a new one.
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(list[i].what);
    std::wstring n = std::to_wstring(i);
    BmDbObjectId fresh = fixture::add<BmDbLayerTableRecord>(db->layerTableId(), (L"New" + n).c_str());
    // The file layer comes first, then the new one. Comparing with fresh tells them apart below,
    // since only the file layer has starting values to check.
    for (BmDbObjectId id : {fixture::record(db->layerTableId(), (L"File" + n).c_str()), fresh}) {
      Open<BmDbLayerTableRecord> layer(id, BmDb::kForWrite);
      ASSERT_TRUE(layer);
      if (list[i].fileHasTransparency && id != fresh) {
        EXPECT_EQ(layer->transparency(), BmCmTransparency(51));  // read from its extended data
      }
      if (list[i].fileHasDescription && id != fresh) {
        EXPECT_EQ(layer->description(), L"Old walls");
      }
      ASSERT_EQ(list[i].apply(*layer, *db), Brim::eOk);
    }
    Props expected;
    list[i].expect(expected);
    // The writer above closed at the end of its pass, so this reader is not refused.
    Open<BmDbLayerTableRecord> file(fixture::record(db->layerTableId(), (L"File" + n).c_str()), BmDb::kForRead);
    EXPECT_EQ(props(*file), expected) << "in memory";
  }

  // Saving waits until all rows are applied, so a change that spilled over to another row's layer
  // shows here as well.
  auto again = fixture::reread(*db, dir);
  for (std::size_t i = 0; i < list.size(); ++i) {
    SCOPED_TRACE(list[i].what);
    Props expected;
    list[i].expect(expected);
    for (std::wstring name : {L"File", L"New"}) {
      SCOPED_TRACE(brimlo::text::narrow(name));
      Open<BmDbLayerTableRecord> layer(fixture::record(again->layerTableId(), (name + std::to_wstring(i)).c_str()),
                                       BmDb::kForRead);
      ASSERT_TRUE(layer);
      EXPECT_EQ(props(*layer), expected);
      // In the file, transparency is extended data of its own application.
      std::int32_t stored = expected.transparency.isByAlpha() ? std::int32_t(expected.transparency.serializeOut()) : 0;
      // Only a transparency given by alpha is expected in the file. Every other row expects 0,
      // which for the cleared row means that the data it was read with has gone.
      EXPECT_EQ(transparency_xdata(*layer), stored);
    }
  }
}

TEST(Layer, TransparencyRegistersItsApplication) {
  fixture::TempDir dir;
  BmDbDatabase db;  // knows only the ACAD application
  BmDbObjectId id = fixture::add<BmDbLayerTableRecord>(db.layerTableId(), L"Glass");
  {
    // This scope closes the layer before the drawing is saved.
    Open<BmDbLayerTableRecord> layer(id, BmDb::kForWrite);
    ASSERT_EQ(layer->setTransparency(BmCmTransparency(200)), Brim::eOk);
  }
  auto again = fixture::reread(db, dir);
  EXPECT_FALSE(fixture::record(again->regAppTableId(), L"AcCmTransparency").isNull());
  Open<BmDbLayerTableRecord> layer(fixture::record(again->layerTableId(), L"Glass"), BmDb::kForRead);
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->transparency(), BmCmTransparency(200));
}

TEST(Layer, AddedPlotStyleNameIsADictionaryEntry) {
  BmDbDatabase db;
  BmDbObjectId id = fixture::add<BmDbLayerTableRecord>(db.layerTableId(), L"Styled");
  {
    Open<BmDbLayerTableRecord> layer(id, BmDb::kForWrite);
    ASSERT_EQ(layer->setPlotStyleName(L"Thick"), Brim::eOk);
    ASSERT_EQ(layer->setPlotStyleName(L"thick"), Brim::eOk);  // the same entry again
  }
  BmDbDictionary* dict = nullptr;
  ASSERT_EQ(db.getPlotStyleNameDictionary(dict, BmDb::kForRead), Brim::eOk);
  BmDbObjectId entry;
  EXPECT_EQ(dict->getAt(L"Thick", entry), Brim::eOk);
  EXPECT_EQ(dict->numEntries(), 2u);  // Normal and Thick
  // The dictionary came back open through a raw pointer, so it has to be closed by hand.
  dict->close();
  Open<BmDbLayerTableRecord> layer(id, BmDb::kForRead);
  EXPECT_EQ(layer->plotStyleNameId(), entry);
}

// Each refused call must return its own error and also leave every property as it was.
TEST(Layer, Refusals) {
  BmDbDatabase db;
  BmDbDatabase other;
  BmDbObjectId work = fixture::add<BmDbLayerTableRecord>(db.layerTableId(), L"Work");
  // The freezing case below depends on Work being the current layer.
  ASSERT_EQ(db.setClayer(work), Brim::eOk);
  BmCmTransparency invalid;
  // The top byte is 3 here, where the file layers above have 2, and setTransparency has to refuse
  // it.
  invalid.serializeIn(0x03000000u);
  // The same style name exists in this drawing too, so the id is refused for its database and not
  // for what it names.
  BmDbObjectId normal_elsewhere;
  {
    BmDbDictionary* dict = nullptr;
    ASSERT_EQ(other.getPlotStyleNameDictionary(dict, BmDb::kForRead), Brim::eOk);
    dict->getAt(L"Normal", normal_elsewhere);
    dict->close();
  }
  using L = BmDbLayerTableRecord;
  const fixture::Attempt<L> cases[] = {
      {"colour BYLAYER", [](L& l) { return l.setColor(BmCmColor(BmCm::kByLayer)); }, Brim::eInvalidInput},
      {"colour BYBLOCK", [](L& l) { return l.setColor(BmCmColor(BmCm::kByBlock)); }, Brim::eInvalidInput},
      {"weight BYLAYER", [](L& l) { return l.setLineWeight(BmDb::kLnWtByLayer); }, Brim::eInvalidInput},
      {"weight BYBLOCK", [](L& l) { return l.setLineWeight(BmDb::kLnWtByBlock); }, Brim::eInvalidInput},
      {"weight 0.07 mm", [](L& l) { return l.setLineWeight(static_cast<BmDb::LineWeight>(7)); }, Brim::eInvalidInput},
      {"weight default", [](L& l) { return l.setLineWeight(BmDb::kLnWtByLwDefault); }, Brim::eOk},
      {"invalid transparency", [&](L& l) { return l.setTransparency(invalid); }, Brim::eInvalidInput},
      {"a layer as linetype", [&](L& l) { return l.setLinetypeObjectId(db.layerZero()); }, Brim::eInvalidInput},
      {"another drawing's linetype", [&](L& l) { return l.setLinetypeObjectId(other.continuousLinetype()); },
       Brim::eWrongDatabase},
      {"empty plot style", [](L& l) { return l.setPlotStyleName(L""); }, Brim::eInvalidInput},
      {"another drawing's plot style", [&](L& l) { return l.setPlotStyleName(normal_elsewhere); },
       Brim::eWrongDatabase},
      {"a layer as plot style", [&](L& l) { return l.setPlotStyleName(db.layerZero()); }, Brim::eInvalidInput},
      {"freezing the current layer", [](L& l) { return l.setIsFrozen(true); }, Brim::eCannotBeCurrent},
      {"a description over two lines", [](L& l) { return l.setDescription(L"Walls\nold"); }, Brim::eInvalidInput},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open<L> layer(work, BmDb::kForWrite);
    // Taken anew for each case, because all cases run on the same layer.
    Props before = props(*layer);
    EXPECT_EQ(c.apply(*layer), c.expected);
    if (c.expected != Brim::eOk) {
      EXPECT_EQ(props(*layer), before);
    }
  }
  {
    Open<L> reader(work, BmDb::kForRead);
    EXPECT_EQ(reader->setIsLocked(true), Brim::eNotOpenForWrite);
    EXPECT_FALSE(reader->isLocked());
  }
  // A frozen layer cannot become current.
  BmDbObjectId cold = fixture::add<BmDbLayerTableRecord>(db.layerTableId(), L"Cold");
  {
    Open<L> layer(cold, BmDb::kForWrite);
    ASSERT_EQ(layer->setIsFrozen(true), Brim::eOk);
  }
  EXPECT_EQ(db.setClayer(cold), Brim::eCannotBeCurrent);
  EXPECT_EQ(db.setClayer(other.layerZero()), Brim::eWrongDatabase);
  // Neither refused call may have moved the current layer.
  EXPECT_EQ(db.clayer(), work);
}

}  // namespace
