// Copying linetypes (and what they use) between drawings with
// wblockCloneObjects: text styles come along, a destination record of the same
// name is kept, and the copies survive saving.
#include <gtest/gtest.h>

#include <string>

#include "brimlo/brimlo_db.h"
#include "db_fixture.h"

using fixture::Open;

namespace {

// Zigzag: a complex linetype whose second dash is text in ZigStyle, with
// extended data of its own application.
const fixture::Extra kSource = {
    .layers = fixture::layer_record("100", "Wall", {.color = 3, .linetype = "Zigzag"}),
    .linetypes = fixture::linetype_record("124", "Zigzag",
                                          {.description = "zig zag text",
                                           .dashes = {{1.0}, {-0.5, "130", "Z"}},
                                           .extra = "1001 SRCAPP\n1000 hello"}) +
                 fixture::linetype_record("125", "Dashed",
                                          {.description = "source dashes", .dashes = {{0.5}, {-0.25}}}),
    .styles = fixture::style_record("130", "ZigStyle", 0, "simplex"),
    .appids = fixture::appid_record("135", "SRCAPP")};

// The destination's own Dashed, different from the source's; its handle is
// the source Zigzag's, so a copy must take a new one.
const std::string kDestDashed = fixture::linetype_record("124", "Dashed", {.description = "dest dashes"});

// Holds a source and a destination drawing, both read from DXF text, and the id mapping that a
// clone fills. Tests look up records by name, clone them into a destination table and then check
// the mapping, the destination, or a saved and reread copy of it.
class Clone : public testing::Test {
 protected:
  void SetUp() override { load(); }
  // Reads both drawings anew and clears the mapping, so a test can call it again to start over
  // without the records of an earlier clone.
  void load() {
    source_ = fixture::read(dir_, fixture::drawing(kSource), "source.dxf");
    dest_ = fixture::read(dir_, fixture::drawing({.linetypes = kDestDashed}), "dest.dxf");
    mapping_ = {};
  }
  BmDbObjectId linetype(BmDbDatabase& db, const wchar_t* n) { return fixture::record(db.linetypeTableId(), n); }
  BmDbObjectId style(BmDbDatabase& db, const wchar_t* n) { return fixture::record(db.textStyleTableId(), n); }
  // The ids belong to the source, while owner is the destination table that receives the copies.
  // kDrcIgnore keeps a destination record whose name is already taken.
  Brim::ErrorStatus clone(std::initializer_list<BmDbObjectId> ids, BmDbObjectId owner, BmDbIdMapping& mapping) {
    BmDbObjectIdArray array;
    for (BmDbObjectId id : ids) array.append(id);
    return dest_->wblockCloneObjects(array, owner, mapping, BmDb::kDrcIgnore);
  }
  /// Copies the source's linetype of that name into the destination's table.
  Brim::ErrorStatus clone_linetype(const wchar_t* name) {
    return clone({linetype(*source_, name)}, dest_->linetypeTableId(), mapping_);
  }
  // Only the key is filled in; compute looks it up and adds the destination id and the cloned
  // flag. A key that is not in the mapping fails the test.
  BmDbIdPair pair(BmDbObjectId key) const {
    BmDbIdPair p(key, BmDbObjectId(), false);
    EXPECT_TRUE(mapping_.compute(p));
    return p;
  }

  // Declared before the databases, so the directory is destroyed after them.
  fixture::TempDir dir_;
  std::unique_ptr<BmDbDatabase> source_, dest_;
  BmDbIdMapping mapping_;
};

TEST_F(Clone, ComplexLinetypeBringsItsTextStyle) {
  // false: the destination lacks the style; true: it has one of that name.
  for (bool destHasStyle : {false, true}) {
    SCOPED_TRACE(destHasStyle ? "destination has the style" : "style copied");
    // Without this, the second round would find the Zigzag and ZigStyle copied by the first.
    load();
    // The name differs from ZigStyle in case, so this also checks that names match without regard
    // to case.
    BmDbObjectId existing = destHasStyle ? fixture::add<BmDbTextStyleTableRecord>(dest_->textStyleTableId(), L"zigstyle")
                                         : BmDbObjectId();
    BmDbObjectId srcLt = linetype(*source_, L"Zigzag"), srcStyle = style(*source_, L"ZigStyle");
    ASSERT_EQ(clone_linetype(L"Zigzag"), Brim::eOk);
    BmDbIdPair lt = pair(srcLt);
    EXPECT_TRUE(lt.isCloned());
    EXPECT_EQ(lt.value(), linetype(*dest_, L"Zigzag"));
    BmDbIdPair st = pair(srcStyle);
    // The style is in the mapping either way. When the destination already has one, the pair leads
    // to that record and is marked as not cloned.
    EXPECT_EQ(st.isCloned(), !destHasStyle);
    EXPECT_EQ(st.value(), style(*dest_, L"ZigStyle"));
    if (destHasStyle) {
      EXPECT_EQ(st.value(), existing);
    }

    Open<BmDbLinetypeTableRecord> copy(lt.value(), BmDb::kForRead);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->database(), dest_.get());
    EXPECT_EQ(copy->ownerId(), dest_->linetypeTableId());
    EXPECT_EQ(copy->comments(), L"zig zag text");
    EXPECT_EQ(copy->numDashes(), 2);
    // The copy must refer to the destination's style, not to the source id it was copied with.
    // Only one of the two dashes holds text, hence one id.
    EXPECT_EQ(copy->textStyleIds(), std::vector<BmDbObjectId>{st.value()});
    // The source keeps its own style.
    Open<BmDbLinetypeTableRecord> original(srcLt, BmDb::kForRead);
    EXPECT_EQ(original->textStyleIds(), std::vector<BmDbObjectId>{srcStyle});
  }
}

TEST_F(Clone, DuplicateNameKeepsTheDestinationRecord) {
  BmDbObjectId srcDashed = linetype(*source_, L"Dashed"), destDashed = linetype(*dest_, L"Dashed");
  ASSERT_EQ(clone_linetype(L"Dashed"), Brim::eOk);
  BmDbIdPair p = pair(srcDashed);
  EXPECT_FALSE(p.isCloned());
  EXPECT_EQ(p.value(), destDashed);
  Open<BmDbLinetypeTableRecord> kept(destDashed, BmDb::kForRead);
  EXPECT_EQ(kept->comments(), L"dest dashes");
  // The source's Dashed has two dashes and the destination's none, so 0 shows that nothing was
  // merged into the kept record.
  EXPECT_EQ(kept->numDashes(), 0);

  // Saving and rereading shows that the kept record is also the one written out.
  auto again = fixture::reread(*dest_, dir_);
  Open<BmDbLinetypeTableRecord> saved(linetype(*again, L"Dashed"), BmDb::kForRead);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->comments(), L"dest dashes");
  // Dashed has no text dashes and so brings no style along; its own pair is the only one.
  EXPECT_EQ(mapping_.pairs().size(), 1u);
}

TEST_F(Clone, CopiesSurviveSavingAndReading) {
  ASSERT_EQ(clone_linetype(L"Zigzag"), Brim::eOk);
  auto again = fixture::reread(*dest_, dir_);
  // Reading creates a new database, so the records have to be found again by name; ids from before
  // the save do not belong to it.
  BmDbObjectId ltId = linetype(*again, L"Zigzag");
  BmDbObjectId styleId = style(*again, L"ZigStyle");
  ASSERT_FALSE(ltId.isNull());
  ASSERT_FALSE(styleId.isNull());
  Open<BmDbLinetypeTableRecord> lt(ltId, BmDb::kForRead);
  EXPECT_EQ(lt->numDashes(), 2);
  EXPECT_EQ(lt->textStyleIds(), std::vector<BmDbObjectId>{styleId});  // group 340 renamed to the copy
  // The copy's extended data came along, with its application registered.
  EXPECT_FALSE(fixture::record(again->regAppTableId(), L"SRCAPP").isNull());
  // The chain starts with the application name, so the stored text is in the second node. The
  // caller owns the chain and releases it below.
  resbuf* xd = lt->xData(L"SRCAPP");
  ASSERT_NE(xd, nullptr);
  ASSERT_NE(xd->rbnext, nullptr);
  EXPECT_STREQ(xd->rbnext->resval.rstring, L"hello");
  bmutRelRb(xd);
}

TEST_F(Clone, LayerBringsItsLinetypeAndThatItsStyle) {
  // Only the layer is named; its linetype Zigzag and that linetype's style ZigStyle must follow by
  // reference.
  ASSERT_EQ(clone({fixture::record(source_->layerTableId(), L"Wall")}, dest_->layerTableId(), mapping_), Brim::eOk);
  auto again = fixture::reread(*dest_, dir_);
  Open<BmDbLayerTableRecord> wall(fixture::record(again->layerTableId(), L"Wall"), BmDb::kForRead);
  ASSERT_TRUE(wall);
  EXPECT_EQ(wall->color().colorIndex(), 3);
  // The layer's linetype must be the copied Zigzag, not a default or a missing one.
  EXPECT_EQ(wall->linetypeObjectId(), linetype(*again, L"Zigzag"));
  EXPECT_FALSE(style(*again, L"ZigStyle").isNull());
}

TEST_F(Clone, Refusals) {
  BmDbObjectId srcLt = linetype(*source_, L"Zigzag");
  // One refused call: the record, the table offered as owner, the rule for duplicate names and the
  // error expected.
  struct Case {
    const char* what;
    BmDbObjectId id, owner;
    BmDb::DuplicateRecordCloning cloning;
    Brim::ErrorStatus expected;
  };
  const Case cases[] = {
      {"owner is another kind of table", srcLt, dest_->layerTableId(), BmDb::kDrcIgnore, Brim::eInvalidInput},
      {"owner is the source's table", srcLt, source_->linetypeTableId(), BmDb::kDrcIgnore, Brim::eInvalidInput},
      {"owner is no table", srcLt, dest_->modelSpaceId(), BmDb::kDrcIgnore, Brim::eInvalidInput},
      {"record of the destination itself", linetype(*dest_, L"Dashed"), dest_->linetypeTableId(), BmDb::kDrcIgnore,
       Brim::eInvalidInput},
      {"replacing is not offered", srcLt, dest_->linetypeTableId(), BmDb::kDrcReplace, Brim::eNotImplementedYet},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BmDbObjectIdArray ids;
    ids.append(c.id);
    BmDbIdMapping mapping;
    EXPECT_EQ(dest_->wblockCloneObjects(ids, c.owner, mapping, c.cloning), c.expected);
    // A refused call must leave nothing behind, neither a pair in the mapping nor a record. The
    // cases share one destination, so a stray copy would also show in the cases after it.
    EXPECT_TRUE(mapping.pairs().empty());
    EXPECT_TRUE(linetype(*dest_, L"Zigzag").isNull());
  }
}

}  // namespace
