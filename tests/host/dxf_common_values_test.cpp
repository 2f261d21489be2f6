// The values every entity has (layer, colour ...) stand where their writers
// put them: in the entity subclass, before any subclass in files without
// markers, or after the entity's own marker. They are read from there and
// written back there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "db_fixture.h"
#include "dxf/tag_view.h"

namespace {

using fixture::Open;

/// The pairs of the object of that handle in DXF text, after its "0" pair, as (code, value).
std::vector<std::pair<int, std::string>> pairs_of(const std::string& text, const std::string& handle) {
  std::vector<std::pair<int, std::string>> all;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t nl = text.find('\n', at), nl2 = text.find('\n', nl + 1);
    all.emplace_back(std::stoi(text.substr(at, nl - at)), text.substr(nl + 1, nl2 - nl - 1));
    at = nl2 + 1;
  }
  std::vector<std::pair<int, std::string>> out;
  for (std::size_t i = 0; i + 1 < all.size(); ++i) {
    if (all[i].first != 0 || all[i + 1] != std::pair<int, std::string>{5, handle}) continue;
    for (std::size_t k = i + 1; k < all.size() && all[k].first != 0; ++k) out.push_back(all[k]);
  }
  return out;
}

/// The subclass marker each code stands after ("" before any marker).
std::string subclass_of(const std::vector<std::pair<int, std::string>>& tags, int code) {
  std::string subclass;
  for (const auto& [c, v] : tags) {
    if (c == 100) subclass = v;
    if (c == code) return subclass;
  }
  return "<none>";
}

int count_of(const std::vector<std::pair<int, std::string>>& tags, int code) {
  int n = 0;
  for (const auto& t : tags) n += t.first == code;
  return n;
}

class CommonValues : public fixture::DrawingTest {};

TEST_F(CommonValues, ReadAndWrittenBackWhereTheyStand) {
  const std::string geometry = "10 0.0\n20 0.0\n30 0.0\n11 1.0\n21 0.0\n31 0.0\n";
  struct Case {
    const char* writer;
    std::string line;  ///< a LINE of handle 110 in model space
    std::wstring layer;
    int color;
    const char* layer_subclass;  ///< where 8 stands before and after the edit
  };
  const Case cases[] = {
      {"entity subclass", "0 LINE\n5 110\n330 17\n100 AcDbEntity\n8 Walls\n62 1\n100 AcDbLine\n" + geometry, L"Walls",
       1, "AcDbEntity"},
      {"after the entity's own marker",
       "0 LINE\n5 110\n330 17\n100 AcDbEntity\n100 AcDbLine\n8 Walls\n62 1\n370 -1\n6 CONTINUOUS\n" + geometry,
       L"Walls", 1, "AcDbLine"},
      {"no markers", "0 LINE\n5 110\n8 Walls\n62 1\n" + geometry, L"Walls", 1, ""},
      {"no layer", "0 LINE\n5 110\n330 17\n100 AcDbEntity\n100 AcDbLine\n" + geometry, L"0", 256, "AcDbEntity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.writer);
    // Consistent otherwise, so that an unchanged drawing saves byte for byte: plot styles and a seed above every
    // handle.
    std::string text = fixture::drawing({.layers = fixture::layer_record("100", "Walls", {.extra = "390 13"}) +
                                                   fixture::layer_record("101", "Other", {.extra = "390 13"}),
                                         .entities = c.line});
    text.replace(text.find("$HANDSEED\n  5\n2C\n"), 17, "$HANDSEED\n  5\n111\n");
    dir_.write("in.dxf", text);
    auto db = fixture::read(dir_, text);
    auto ids = fixture::entities(db->modelSpaceId());
    ASSERT_EQ(ids.size(), 1u);
    {
      Open<BmDbEntity> e(ids[0], BmDb::kForRead);
      EXPECT_EQ(e->layer(), c.layer);
      EXPECT_EQ(e->colorIndex(), c.color);
    }
    ASSERT_EQ(db->saveAs(dir_.file("same.dxf").c_str()), Brim::eOk);
    EXPECT_TRUE(dir_.text("same.dxf") == text) << "saved unchanged, the drawing is not the same";
    // A partial open finds the layer where the full one does.
    BmDbDatabase partial(false);
    ASSERT_EQ(partial.readDwgFilePartial(dir_.file("in.dxf").c_str(), {c.layer}), Brim::eOk);
    EXPECT_EQ(fixture::entities(partial.modelSpaceId()).size(), 1u);

    {
      Open<BmDbEntity> e(ids[0], BmDb::kForWrite);
      EXPECT_EQ(e->setLayer(L"Other"), Brim::eOk);
      EXPECT_EQ(e->setColorIndex(3), Brim::eOk);
    }
    auto again = fixture::reread(*db, dir_);
    auto tags = pairs_of(dir_.text("out.dxf"), "110");
    EXPECT_EQ(count_of(tags, 8), 1);
    EXPECT_EQ(count_of(tags, 62), 1);
    EXPECT_EQ(subclass_of(tags, 8), c.layer_subclass);
    Open<BmDbEntity> e(fixture::entities(again->modelSpaceId()).at(0), BmDb::kForRead);
    EXPECT_EQ(e->layer(), L"Other");
    EXPECT_EQ(e->colorIndex(), 3);
  }
}

// Long lists of changed entities are written in chunks by several threads:
// the file must still hold every entity once, in its place, also the entities
// a partial open left out.
TEST_F(CommonValues, ManyChangedEntitiesSaveInTheirOrder) {
  // Not a multiple of any chunk size, and unchanged entities between changed ones.
  constexpr int kLines = 10007;
  auto layer_of = [](int i) { return i % 5 == 4 ? "Far" : "Walls"; };
  auto changes = [](int i) { return i % 5 != 4 && i % 3 != 0; };
  std::string before, after;
  for (int i = 0; i < kLines; ++i) {
    char handle[16];
    std::snprintf(handle, sizeof handle, "%X", 0x200 + i);
    std::string head = "0 LINE\n5 " + std::string(handle) + "\n330 17\n100 AcDbEntity\n8 ";
    std::string tail = "\n100 AcDbLine\n10 " + std::to_string(i) + ".0\n20 0.0\n30 0.0\n11 1.0\n21 0.0\n31 0.0\n";
    before += head + layer_of(i) + tail;
    after += head + (changes(i) ? "Other" : layer_of(i)) + tail;
  }
  auto text_with = [](const std::string& entities) {
    std::string text = fixture::drawing({.layers = fixture::layer_record("100", "Walls", {.extra = "390 13"}) +
                                                   fixture::layer_record("101", "Other", {.extra = "390 13"}) +
                                                   fixture::layer_record("102", "Far", {.extra = "390 13"}),
                                         .entities = entities});
    text.replace(text.find("$HANDSEED\n  5\n2C\n"), 17, "$HANDSEED\n  5\n3000\n");
    return text;
  };
  dir_.write("in.dxf", text_with(before));
  const std::string want = text_with(after);
  for (bool partial : {false, true}) {
    SCOPED_TRACE(partial ? "opened partially on one layer" : "opened in full");
    BmDbDatabase db(false);
    ASSERT_EQ(partial ? db.readDwgFilePartial(dir_.file("in.dxf").c_str(), {L"Walls"})
                      : db.readDwgFile(dir_.file("in.dxf").c_str()),
              Brim::eOk);
    auto ids = fixture::entities(db.modelSpaceId());
    ASSERT_EQ(ids.size(), static_cast<std::size_t>(partial ? kLines - kLines / 5 : kLines));
    for (const BmDbObjectId& id : ids)
      if (changes(static_cast<int>(id.handle().value()) - 0x200)) {
        Open<BmDbEntity> e(id, BmDb::kForWrite);
        ASSERT_EQ(e->setLayer(L"Other"), Brim::eOk);
      }
    ASSERT_EQ(db.saveAs(dir_.file("out.dxf").c_str()), Brim::eOk);
    const std::string saved = dir_.text("out.dxf");
    auto differ = std::mismatch(saved.begin(), saved.end(), want.begin(), want.end());
    EXPECT_TRUE(saved == want) << "saved " << saved.size() << " bytes for " << want.size() << ", first differing at "
                               << (differ.first - saved.begin()) << ": "
                               << saved.substr(static_cast<std::size_t>(differ.first - saved.begin()), 60);
  }
}

}  // namespace
