// dxf_current_form_test.cpp - what reading changes so that a drawing saves as
// a current file: point coordinates gathered, \U+ escapes decoded, and the
// repairs of other writers' defects seen through the database.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "db_fixture.h"
#include "dxf/legacy_text.h"
#include "dxf/point_order.h"
#include "dxf/tag_edit.h"

namespace {

std::vector<int> codes_after_gathering(std::vector<int> codes, bool& moved) {
  std::vector<brimlo::dxf::OutTag> tags;
  for (int c : codes) tags.push_back({c, ""});
  moved = brimlo::dxf::gather_points(tags, tags.size());
  std::vector<int> out;
  for (const auto& t : tags) out.push_back(t.code);
  return out;
}

TEST(PointOrder, CoordinatesComeTogetherAndWellFormedOnesStay) {
  struct Case {
    const char* what;
    std::vector<int> in, out;
  };
  const Case cases[] = {
      {"old line order", {10, 11, 20, 21, 30, 31}, {10, 20, 30, 11, 21, 31}},
      {"old order without z", {8, 10, 11, 20, 21}, {8, 10, 20, 11, 21}},
      {"z apart", {10, 20, 11, 21, 30, 31}, {10, 20, 30, 11, 21, 31}},
      {"3D face corners", {10, 11, 12, 13, 20, 21, 22, 23}, {10, 20, 11, 21, 12, 22, 13, 23}},
      {"extrusion apart", {210, 39, 220, 230}, {210, 220, 230, 39}},
      // Repeated points (polyline vertices, 2D points) keep their order.
      {"2D vertices", {90, 10, 20, 42, 10, 20, 10, 20}, {90, 10, 20, 42, 10, 20, 10, 20}},
      {"vertices with z", {10, 20, 30, 10, 20, 30}, {10, 20, 30, 10, 20, 30}},
      {"a lone 38 elevation", {38, 10, 20}, {38, 10, 20}},
      // A y is never taken from beyond the point's next x or a subclass marker.
      {"y only after the next x", {10, 40, 10, 20}, {10, 40, 10, 20}},
      {"y in another subclass", {10, 100, 20}, {10, 100, 20}},
  };
  for (const Case& c : cases) {
    bool moved = false;
    EXPECT_EQ(codes_after_gathering(c.in, moved), c.out) << c.what;
    EXPECT_EQ(moved, c.in != c.out) << c.what;
  }
}

TEST(PointOrder, ExtendedDataIsLeftAsItIs) {
  std::vector<brimlo::dxf::OutTag> tags = {{10, "1"}, {20, "2"}, {1001, "APP"}, {1010, "0"}, {1011, "0"}, {1020, "0"}};
  EXPECT_FALSE(brimlo::dxf::gather_points(tags, 2));
  EXPECT_EQ(tags[4].code, 1011);
}

TEST(UnicodeEscapes, DecodedUnlessEscapedOrControl) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"\\U+039B\\U+0391", "\xCE\x9B\xCE\x91"},
      {"A\\U+00C4B", "A\xC3\x84" "B"},
      {"\\u+00c4", "\\u+00c4"},                           // upper case U only
      {"\\U+D83D\\U+DE00", "\xF0\x9F\x98\x80"},           // a surrogate pair is one character
      {"\\U+D83D", "\\U+D83D"},                           // a lone surrogate has no character
      {"\\U+000A", "\\U+000A"},                           // would break the line
      {"\\\\U+00C4", "\\\\U+00C4"},                       // an escaped backslash, then text
      {"\\\\\\U+00C4", "\\\\\xC3\x84"},                   // an escaped backslash, then an escape
      {"\\U+00", "\\U+00"},                               // too short
      {"\\U+00G4", "\\U+00G4"},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    bool changed = brimlo::dxf::legacy::decode_unicode_escapes(text);
    EXPECT_EQ(text, c.out) << c.in;
    EXPECT_EQ(changed, c.in != c.out) << c.in;
  }
}

class CurrentForm : public testing::Test {
 protected:
  fixture::TempDir dir_;
};

/// The drawing with model space under another name, in its record and BLOCK.
std::string model_space_named(std::string text, const std::string& name) {
  for (std::string_view old : {"  2\n*Model_Space\n", "  3\n*Model_Space\n"})
    for (std::size_t at = text.find(old); at != std::string::npos; at = text.find(old))
      text.replace(at, old.size(), std::string(old.substr(0, 4)) + name + "\n");
  return text;
}

TEST_F(CurrentForm, AModelSpaceUnderAnotherNameIsModelSpace) {
  // The Model layout links the record, which goes by an anonymous name.
  auto db = fixture::read(dir_, model_space_named(fixture::drawing({.entities = fixture::line("100", fixture::kModel)}), "*U7"));
  ASSERT_EQ(db->lastReadRepairs().size(), 1u);
  EXPECT_EQ(db->lastReadRepairs()[0], L"renamed the model space block record *U7 to *Model_Space");
  ASSERT_FALSE(db->modelSpaceId().isNull());
  EXPECT_EQ(fixture::entities(db->modelSpaceId()).size(), 1u);
  auto saved = fixture::reread(*db, dir_);
  EXPECT_EQ(fixture::entities(saved->modelSpaceId()).size(), 1u);
  EXPECT_TRUE(saved->lastReadRepairs().empty());
}

TEST_F(CurrentForm, AnOrdinaryBlockLinkedByTheModelLayoutKeepsItsName) {
  // Only a special name is taken over: inserts reach ordinary blocks by theirs.
  auto db = fixture::read(dir_, model_space_named(fixture::drawing({}), "PLAN"));
  EXPECT_TRUE(db->lastReadRepairs().empty());
  EXPECT_FALSE(fixture::record(db->blockTableId(), L"PLAN").isNull());
}

TEST_F(CurrentForm, AModelSpacePartlyLeftOutKeepsItsNameAndItsEntities) {
  // Its entities stand in its BLOCK; the first is on a layer a partial open leaves out.
  std::string text = fixture::drawing({.layers = fixture::layer_record("90", "A") + fixture::layer_record("91", "B")});
  fixture::insert_before(text, "  2\n*Model_Space\n", "  0\nENDBLK\n",
                         fixture::pairs(fixture::line("100", fixture::kModel, "B") + fixture::line("101", fixture::kModel, "A")));
  dir_.write("in.dxf", model_space_named(text, "*U7"));
  BmDbDatabase db(false);
  ASSERT_EQ(db.readDwgFilePartial(dir_.file("in.dxf").c_str(), {L"A"}), Brim::eOk);
  ASSERT_EQ(db.lastReadRepairs().size(), 1u);
  EXPECT_EQ(db.lastReadRepairs()[0], L"kept the name of the model space block record *U7: some of its entities are not loaded");
  ASSERT_EQ(db.saveAs(dir_.file("out.dxf").c_str()), Brim::eOk);
  std::string out = dir_.text("out.dxf");
  EXPECT_NE(out.find("  5\n100\n"), std::string::npos);
  EXPECT_NE(out.find("  5\n101\n"), std::string::npos);
}

// An R2007 MTEXT of two static columns: the second is an MTEXT of its own on
// layer `column_layer`, linked by the first's extended data.
std::string column_mtexts(const std::string& column_layer) {
  std::string first = fixture::entity("MTEXT", "100", fixture::kModel, "A") +
                      "100 AcDbMText\n10 0.0\n20 0.0\n30 0.0\n40 1.0\n41 10.0\n46 30.0\n71 1\n1 first\\N\n"
                      "1001 ACAD\n1000 ACAD_MTEXT_COLUMN_INFO_BEGIN\n1070 75\n1070 1\n1070 79\n1070 0\n1070 76\n"
                      "1070 2\n1070 78\n1070 0\n1070 48\n1040 10.0\n1070 49\n1040 1.0\n"
                      "1000 ACAD_MTEXT_COLUMN_INFO_END\n1000 ACAD_MTEXT_COLUMNS_BEGIN\n1070 47\n1070 2\n1005 101\n"
                      "1000 ACAD_MTEXT_COLUMNS_END\n";
  std::string second = fixture::entity("MTEXT", "101", fixture::kModel, column_layer) +
                       "100 AcDbMText\n10 11.0\n20 0.0\n30 0.0\n40 1.0\n41 10.0\n71 1\n1 second\n";
  std::string text = fixture::drawing({.layers = fixture::layer_record("90", "A") + fixture::layer_record("91", "B"),
                                       .entities = first + second});
  std::string release = "$ACADVER\n  1\nAC1032\n";
  text.replace(text.find(release), release.size(), "$ACADVER\n  1\nAC1021\n");
  return text;
}

TEST_F(CurrentForm, ColumnMTextsOfAnOlderFileMergeIntoTheFirst) {
  auto db = fixture::read(dir_, column_mtexts("A"));
  ASSERT_EQ(db->lastReadRepairs().size(), 1u);
  EXPECT_EQ(db->lastReadRepairs()[0], L"merged 1 column MTEXT into the 1 MTEXT it continues, as current files keep columns");
  EXPECT_EQ(fixture::entities(db->modelSpaceId()).size(), 1u);
  ASSERT_EQ(db->saveAs(dir_.file("out.dxf").c_str()), Brim::eOk);
  std::string out = dir_.text("out.dxf");
  EXPECT_NE(out.find("  1\nfirst\\Nsecond\n101\nEmbedded Object\n"), std::string::npos);
  EXPECT_EQ(out.find("ACAD_MTEXT_COLUMNS"), std::string::npos);
  EXPECT_EQ(out.find("  5\n101\n"), std::string::npos);
}

TEST_F(CurrentForm, ColumnMTextsPartlyLeftOutByAPartialOpenStayAsTheyAre) {
  dir_.write("in.dxf", column_mtexts("B"));
  BmDbDatabase db(false);
  ASSERT_EQ(db.readDwgFilePartial(dir_.file("in.dxf").c_str(), {L"A"}), Brim::eOk);
  ASSERT_EQ(db.lastReadRepairs().size(), 1u);
  EXPECT_EQ(db.lastReadRepairs()[0], L"kept the columns of MTEXT 100 as separate MTEXTs: some of them are not loaded");
  ASSERT_EQ(db.saveAs(dir_.file("out.dxf").c_str()), Brim::eOk);
  std::string out = dir_.text("out.dxf");
  EXPECT_NE(out.find("1005\n101\n"), std::string::npos);
  EXPECT_NE(out.find("  5\n101\n"), std::string::npos);
}

}  // namespace
