// The layer table the page's layers panel shows: properties, states and the
// objects on each layer wherever they are (model space, layouts, blocks,
// attributes), counted again as the drawing changes.
#include "brimlo/bm_db_entity.h"
#include "db_fixture.h"
#include "web/layers_json.h"

namespace {

using nlohmann::json;

class WebLayersTest : public fixture::DrawingTest {};

TEST_F(WebLayersTest, EveryLayerWithItsPropertiesStatesAndObjects) {
  const std::string layers = fixture::layer_record("100", "wall", {.color = 5, .extra = "370 50"}) +
                             fixture::layer_record("101", "Door", {.flags = 5, .color = -3, .linetype = "DASHED"}) +
                             fixture::layer_record("102", "tint", {.color = 1, .extra = "420 1193046"});
  const std::string dashed = fixture::linetype_record("80", "DASHED", {.dashes = {{1.0}, {-0.25}}});
  // Two lines of model space on wall, one of paper space on Door; a block's
  // line on tint, referenced on wall with an attribute on Door.
  std::string entities =
      fixture::line("200", fixture::kModel, "wall") + fixture::line("201", fixture::kModel, "wall") +
      fixture::line("202", fixture::kPaper, "Door") + fixture::entity("INSERT", "203", fixture::kModel, "wall") +
      "100 AcDbBlockReference\n66 1\n2 B\n10 0\n20 0\n30 0\n" + fixture::entity("ATTRIB", "204", "203", "Door") +
      "100 AcDbText\n10 0\n20 0\n30 0\n40 1\n1 v\n100 AcDbAttribute\n2 T\n70 0\n" +
      fixture::entity("SEQEND", "205", "203");
  read_drawing({.layers = layers,
                .linetypes = dashed,
                .block_records = fixture::block_record("190", "B"),
                .blocks = fixture::block({"190", "191", "192", "B"}, fixture::line("193", "190", "tint")),
                .entities = entities});
  ASSERT_TRUE(db_);
  json table = brimlo::web::layers_json(*db_, 1);
  ASSERT_EQ(table.size(), 4u) << table.dump();
  auto named = [&](const std::string& name) {
    for (const json& layer : table)
      if (layer["name"] == name) return layer;
    return json();
  };
  EXPECT_EQ(named("0"), json::parse(R"({"name":"0","color":"7","swatch":["#ffffff","#000000"],
      "linetype":"Continuous","lineWeight":"Default","on":true,"frozen":false,"locked":false,"current":true,
      "objects":0})"));
  EXPECT_EQ(named("wall"), json::parse(R"({"name":"wall","color":"5","swatch":["#4646ff","#0000ff"],
      "linetype":"Continuous","lineWeight":"0.50 mm","on":true,"frozen":false,"locked":false,"current":false,
      "objects":3})"));
  EXPECT_EQ(named("Door"), json::parse(R"({"name":"Door","color":"3","swatch":["#00ff00","#00c200"],
      "linetype":"DASHED","lineWeight":"Default","on":false,"frozen":true,"locked":true,"current":false,
      "objects":2})"));
  EXPECT_EQ(named("tint")["color"], "18,52,86");
  EXPECT_EQ(named("tint")["objects"], 1);

  // Counted again: an erased line and one moved to another layer.
  std::vector<BmDbObjectId> model = fixture::entities(db_->modelSpaceId());
  ASSERT_EQ(model.size(), 3u);
  EXPECT_EQ(fixture::erase(model[0]), Brim::eOk);
  {
    fixture::Open<BmDbEntity> moved(model[1], BmDb::kForWrite);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->setLayer(L"tint"), Brim::eOk);
  }
  table = brimlo::web::layers_json(*db_, 1);
  EXPECT_EQ(named("wall")["objects"], 1);
  EXPECT_EQ(named("tint")["objects"], 2);
}

}  // namespace
