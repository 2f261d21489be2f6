// Drawings that other programs read although they are not quite consistent:
// the host reads them the same way and saves them consistent.
#include <gtest/gtest.h>

#include <string>

#include "brimlo/brimlo_db.h"
#include "db_fixture.h"

namespace {

class ReaderRepair : public testing::Test {
 protected:
  fixture::TempDir dir_;
};

TEST_F(ReaderRepair, LayerNamedOnlyByAnEntityIsKnownAndWrittenOnceChanged) {
  std::string line = "0 LINE\n5 100\n330 17\n100 AcDbEntity\n8 Walls\n100 AcDbLine\n"
                     "10 0.0\n20 0.0\n30 0.0\n11 1.0\n21 0.0\n31 0.0\n";
  std::string text = fixture::drawing({.entities = line});
  // The seed above the line's handle, as a consistent file has it.
  std::string seed = "$HANDSEED\n  5\n2C\n";
  text.replace(text.find(seed), seed.size(), "$HANDSEED\n  5\n101\n");
  auto db = fixture::read(dir_, text);
  BmDbObjectId layer = fixture::record(db->layerTableId(), L"WALLS");
  ASSERT_FALSE(layer.isNull());
  {
    fixture::Open<BmDbEntity> e(fixture::entities(db->modelSpaceId()).at(0), BmDb::kForRead);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->layerId(), layer);
  }
  // Unchanged, the drawing saves as it was read.
  ASSERT_EQ(db->saveAs(dir_.file("same.dxf").c_str()), Brim::eOk);
  EXPECT_EQ(dir_.text("same.dxf"), text);

  {
    fixture::Open<BmDbLayerTableRecord> l(layer, BmDb::kForWrite);
    ASSERT_TRUE(l);
    BmCmColor red;
    red.setColorIndex(1);
    EXPECT_EQ(l->setColor(red), Brim::eOk);
  }
  auto saved = fixture::reread(*db, dir_);
  fixture::Open<BmDbLayerTableRecord> again(fixture::record(saved->layerTableId(), L"Walls"), BmDb::kForRead);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->color().colorIndex(), 1);
  EXPECT_FALSE(again->handle().isNull());
}

TEST_F(ReaderRepair, ModelSpaceEntitiesKeptInTheBlocksSectionSurviveSaving) {
  // Some writers put model-space entities under the model-space block, not in ENTITIES.
  std::string text = fixture::drawing({});
  std::string line = fixture::pairs("0 LINE\n5 100\n330 17\n100 AcDbEntity\n8 0\n100 AcDbLine\n"
                                    "10 0.0\n20 0.0\n30 0.0\n11 1.0\n21 0.0\n31 0.0\n");
  fixture::insert_before(text, "  2\n*Model_Space\n", "  0\nENDBLK\n", line);
  auto db = fixture::read(dir_, text);
  ASSERT_EQ(fixture::entities(db->modelSpaceId()).size(), 1u);
  auto saved = fixture::reread(*db, dir_);
  EXPECT_EQ(fixture::entities(saved->modelSpaceId()).size(), 1u);
}

}  // namespace
