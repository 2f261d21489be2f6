// Symbol tables: lookup ignoring case, adding records, record names,
// iteration past erased records and reuse of an erased record's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "db_fixture.h"

using fixture::Open;

namespace {

// Walks one symbol table and returns the record names in the order the iterator meets them. The
// same two flags go to newIterator and to each step, because both the starting record and every
// move depend on direction and on skipping. With layers 0, A, B, C, D and B and D erased, backward
// with skipping gives C, A, 0.
std::vector<std::wstring> names(BmDbObjectId tableId, bool forward, bool skipDeleted) {
  std::vector<std::wstring> out;
  Open<BmDbSymbolTable> table(tableId, BmDb::kForRead);
  BmDbSymbolTableIterator* it = nullptr;
  table->newIterator(it, forward, skipDeleted);
  for (; !it->done(); it->step(forward, skipDeleted)) {
    BmDbSymbolTableRecord* r = nullptr;
    // The last argument lets an erased record be opened; without it a walk with skipDeleted false
    // could not read the names of the erased records it stops at.
    EXPECT_EQ(it->getRecord(r, BmDb::kForRead, true), Brim::eOk);
    // EXPECT_EQ records a failure but does not leave the function, so a null record has to end the
    // loop before its name is read.
    if (!r) break;
    out.push_back(r->name());
    r->close();
  }
  // Once the loop has run to its end, asking for one more id must report the end and not an id.
  // After the early break above the iterator is not done, so this check would fail as well.
  BmDbObjectId past;
  EXPECT_EQ(it->getRecordId(past), Brim::eIteratorDone);
  // newIterator hands the iterator to the caller, who deletes it.
  delete it;
  return out;
}

// Each lookup is checked through both getIdAt and has, so the two have to agree on what counts as
// a match, and a miss must leave the id null.
TEST(SymbolTable, GetIdAtIgnoresCase) {
  BmDbDatabase db;
  BmDbObjectId umlaut = fixture::add<BmDbLayerTableRecord>(db.layerTableId(), L"Ärger");
  struct Case {
    BmDbObjectId table;
    const wchar_t* name;
    BmDbObjectId expected;  // null: eKeyNotFound
  };
  const Case cases[] = {
      {db.linetypeTableId(), L"Continuous", db.continuousLinetype()},
      {db.linetypeTableId(), L"CONTINUOUS", db.continuousLinetype()},
      {db.linetypeTableId(), L"bylayer", db.byLayerLinetype()},
      {db.linetypeTableId(), L"BYBLOCK", db.byBlockLinetype()},
      {db.layerTableId(), L"ärger", umlaut},        // folding beyond ASCII
      {db.layerTableId(), L"Continuous", {}},       // names are per table
      {db.linetypeTableId(), L"Continuou", {}},     // no prefix match
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(brimlo::text::narrow(c.name));
    Open<BmDbSymbolTable> table(c.table, BmDb::kForRead);
    // Declared inside the loop so that it starts null for every case; otherwise the id of an
    // earlier hit could hide what a miss does to it.
    BmDbObjectId id;
    EXPECT_EQ(table->getIdAt(c.name, id), c.expected.isNull() ? Brim::eKeyNotFound : Brim::eOk);
    EXPECT_EQ(id, c.expected);
    EXPECT_EQ(table->has(c.name), !c.expected.isNull());
  }
}

// The cases share one database and run in order: the layer "new" accepted by the third is what
// makes "NEW" a duplicate in the fourth. Moving the rows changes the expected statuses.
TEST(SymbolTable, AddRefusals) {
  BmDbDatabase db;
  struct Case {
    BmDb::OpenMode mode;
    BmDbSymbolTableRecord* record;
    Brim::ErrorStatus expected;
  };
  // An empty name is not passed to setName, which would refuse it; the record stays unnamed, so
  // the refusal under test comes from add.
  auto layer = [](const wchar_t* name) {
    auto* r = new BmDbLayerTableRecord;
    if (*name) {
      EXPECT_EQ(r->setName(name), Brim::eOk);
    }
    return r;
  };
  // The case table holds base class pointers, so a linetype record can be offered to the layer
  // table and its kind is refused at run time.
  auto* linetype = new BmDbLinetypeTableRecord;
  linetype->setName(L"Dashes");
  const Case cases[] = {
      {BmDb::kForRead, layer(L"New"), Brim::eNotOpenForWrite},
      {BmDb::kForWrite, layer(L"0"), Brim::eDuplicateKey},
      {BmDb::kForWrite, layer(L"new"), Brim::eOk},
      {BmDb::kForWrite, layer(L"NEW"), Brim::eDuplicateKey},  // added just before, other case
      {BmDb::kForWrite, layer(L""), Brim::eInvalidSymbolTableName},
      {BmDb::kForWrite, linetype, Brim::eNotThatKindOfClass},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(brimlo::text::narrow(c.record->name()));
    Open<BmDbLayerTable> table(db.layerTableId(), c.mode);
    ASSERT_EQ(table.status, Brim::eOk);
    BmDbObjectId id;
    EXPECT_EQ(table->add(id, c.record), c.expected);
    // An accepted record belongs to the database and is still open, so it is closed and not
    // deleted. A refused one has no database and is deleted here.
    if (c.expected == Brim::eOk) {
      EXPECT_EQ(id, c.record->objectId());
      EXPECT_EQ(c.record->database(), &db);
      EXPECT_EQ(c.record->ownerId(), db.layerTableId());
      c.record->close();
    } else {
      EXPECT_TRUE(id.isNull());
      EXPECT_EQ(c.record->database(), nullptr);
      delete c.record;  // refused records stay the caller's
    }
  }
  // Refused records leave no trace in the table, and the accepted one keeps the spelling it was
  // added with.
  EXPECT_EQ(names(db.layerTableId(), true, true), (std::vector<std::wstring>{L"0", L"new"}));
}

TEST(SymbolTable, SetNameRefusesBadNames) {
  struct Case {
    std::wstring name;
    Brim::ErrorStatus expected;
  };
  // The two long names stand on either side of the limit: 255 characters pass and 256 do not.
  std::vector<Case> cases = {
      {L"", Brim::eInvalidSymbolTableName},
      {L"Walls-1_$x", Brim::eOk},
      {L"two words", Brim::eOk},
      {L"Grün", Brim::eOk},
      {L" lead", Brim::eInvalidSymbolTableName},
      {L"trail ", Brim::eInvalidSymbolTableName},
      {std::wstring(255, L'a'), Brim::eOk},
      {std::wstring(256, L'a'), Brim::eInvalidSymbolTableName},
  };
  // Each forbidden character stands between two plain letters, as in "a<b", so that it alone can
  // be the reason for the refusal.
  for (wchar_t bad : std::wstring(L"<>/\\\":;?*|,=`")) cases.push_back({std::wstring(L"a") + bad + L"b", Brim::eInvalidSymbolTableName});

  BmDbDatabase db;
  BmDbObjectId id = fixture::add<BmDbLayerTableRecord>(db.layerTableId(), L"Start");
  Open<BmDbLayerTableRecord> layer(id, BmDb::kForWrite);
  for (const Case& c : cases) {
    SCOPED_TRACE(brimlo::text::narrow(c.name));
    // All cases rename the same layer, so a refusal must leave the name set by the last accepted
    // case: after " lead" is refused the layer is still called "Grün".
    std::wstring before = layer->name();
    EXPECT_EQ(layer->setName(c.name.c_str()), c.expected);
    EXPECT_EQ(layer->name(), c.expected == Brim::eOk ? c.name : before);
  }
}

TEST(SymbolTable, RenameMovesTheLookup) {
  BmDbDatabase db;
  BmDbObjectId id = fixture::add<BmDbLayerTableRecord>(db.layerTableId(), L"Old");
  {
    // This scope ends before the lookups below, so the layer is no longer held open for writing
    // when its id is opened again for reading.
    Open<BmDbLayerTableRecord> layer(id, BmDb::kForWrite);
    // Layer "0" is in the table of a new database, so the name is taken without adding anything.
    EXPECT_EQ(layer->setName(L"0"), Brim::eDuplicateKey);
    EXPECT_EQ(layer->setName(L"OLD"), Brim::eOk);  // its own name in another case
    EXPECT_EQ(layer->setName(L"Renamed"), Brim::eOk);
  }
  // A rename keeps the object id; only the name that leads to it changes.
  EXPECT_EQ(fixture::record(db.layerTableId(), L"renamed"), id);
  EXPECT_TRUE(fixture::record(db.layerTableId(), L"Old").isNull());
  // The old name is free again.
  EXPECT_FALSE(fixture::add<BmDbLayerTableRecord>(db.layerTableId(), L"Old").isNull());
  // A record not open for writing keeps its name.
  Open<BmDbLayerTableRecord> reader(id, BmDb::kForRead);
  EXPECT_EQ(reader->setName(L"Other"), Brim::eNotOpenForWrite);
}

TEST(SymbolTable, IteratorsSkipErasedRecords) {
  BmDbDatabase db;
  for (const wchar_t* n : {L"A", L"B", L"C", L"D"}) fixture::add<BmDbLayerTableRecord>(db.layerTableId(), n);
  // One erased record lies between live ones and the other is last, so both stepping over a gap
  // and choosing the starting record are exercised.
  for (const wchar_t* n : {L"B", L"D"}) {
    Open<BmDbLayerTableRecord> r(fixture::record(db.layerTableId(), n), BmDb::kForWrite);
    ASSERT_EQ(r->erase(), Brim::eOk);
  }
  struct Case {
    bool forward, skipDeleted;
    std::vector<std::wstring> expected;
  };
  const Case cases[] = {
      {true, true, {L"0", L"A", L"C"}},
      {false, true, {L"C", L"A", L"0"}},  // starts past the erased last record
      {true, false, {L"0", L"A", L"B", L"C", L"D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "forward " << c.forward << " skip " << c.skipDeleted);
    EXPECT_EQ(names(db.layerTableId(), c.forward, c.skipDeleted), c.expected);
  }
  // By default a lookup does not see erased records; the extra argument of the next line includes
  // them.
  EXPECT_TRUE(fixture::record(db.layerTableId(), L"B").isNull());
  EXPECT_FALSE(fixture::record(db.layerTableId(), L"B", true).isNull());
}

// Two records have held the same name and both are erased. Bringing back the older one must make
// the name lead to it, not to the one added later, and must make the name taken again.
TEST(SymbolTable, UnerasedRecordIsFoundAgain) {
  BmDbDatabase db;
  BmDbObjectId old = fixture::add<BmDbLayerTableRecord>(db.layerTableId(), L"Temp");
  auto erase = [](BmDbObjectId id, bool erasing) {
    // Erased records may be opened here, since undoing an erase has to open a record that is
    // already erased.
    Open<BmDbLayerTableRecord> r(id, BmDb::kForWrite, true);
    return r->erase(erasing);
  };
  ASSERT_EQ(erase(old, true), Brim::eOk);
  BmDbObjectId fresh = fixture::add<BmDbLayerTableRecord>(db.layerTableId(), L"TEMP");
  ASSERT_EQ(erase(fresh, true), Brim::eOk);
  // This works only because the newer record was erased first; while a live record holds the name,
  // the same call answers eDuplicateKey.
  ASSERT_EQ(erase(old, false), Brim::eOk);  // the first one comes back
  EXPECT_EQ(fixture::record(db.layerTableId(), L"temp"), old);
  Open<BmDbLayerTable> table(db.layerTableId(), BmDb::kForWrite);
  auto* twin = new BmDbLayerTableRecord;
  twin->setName(L"temp");
  EXPECT_EQ(table->add(twin), Brim::eDuplicateKey);
  delete twin;
}

// Follows one name shared by an erased and a live record through lookup, renaming, an attempt to
// restore the erased one, and a write and read of the drawing.
TEST(SymbolTable, ErasedRecordsNameCanBeReused) {
  fixture::TempDir dir;
  BmDbDatabase db;
  BmDbObjectId old = fixture::add<BmDbLayerTableRecord>(db.layerTableId(), L"Temp");
  {
    Open<BmDbLayerTableRecord> r(old, BmDb::kForWrite);
    ASSERT_EQ(r->erase(), Brim::eOk);
  }
  BmDbObjectId fresh = fixture::add<BmDbLayerTableRecord>(db.layerTableId(), L"TEMP");
  ASSERT_FALSE(fresh.isNull());
  EXPECT_NE(fresh, old);
  EXPECT_EQ(fixture::record(db.layerTableId(), L"temp"), fresh);
  EXPECT_EQ(fixture::record(db.layerTableId(), L"temp", true), fresh);  // the live one first
  {
    Open<BmDbLayerTableRecord> r(fresh, BmDb::kForWrite);
    ASSERT_EQ(r->setName(L"Moved"), Brim::eOk);
  }
  // With the live one renamed, the erased one is still found when asked for.
  EXPECT_TRUE(fixture::record(db.layerTableId(), L"temp").isNull());
  EXPECT_EQ(fixture::record(db.layerTableId(), L"temp", true), old);
  {
    Open<BmDbLayerTableRecord> r(fresh, BmDb::kForWrite);
    // The erased record still carries this name but does not reserve it, so the live one may take
    // it back.
    ASSERT_EQ(r->setName(L"TEMP"), Brim::eOk);
  }
  {
    Open<BmDbLayerTableRecord> r(old, BmDb::kForWrite, true);
    EXPECT_EQ(r->erase(false), Brim::eDuplicateKey);  // the name is taken
    EXPECT_TRUE(r->isErased());
  }
  {
    Open<BmDbLayerTableRecord> r(fresh, BmDb::kForWrite);
    // The lock marks the live record, so that after reading the drawing back it can be told that
    // its state was the one written.
    ASSERT_EQ(r->setIsLocked(true), Brim::eOk);
  }
  // Only the live record is written.
  auto again = fixture::reread(db, dir);
  // Erased records are included in this walk, so an erased "Temp" that had been written as such
  // would show up here.
  EXPECT_EQ(names(again->layerTableId(), true, false), (std::vector<std::wstring>{L"0", L"TEMP"}));
  Open<BmDbLayerTableRecord> r(fixture::record(again->layerTableId(), L"temp"), BmDb::kForRead);
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->isLocked());
}

}  // namespace

namespace {

TEST(SymbolTable, BlockRecordsAnswerDependencyFromTheirBlockFlags) {
  // Group 70 of a block record holds its insertion units; the flags that
  // make a block an external reference or dependent on one are the BLOCK's.
  const struct {
    const char* name;
    // Bits as the cases use them: 4 for an external reference, 8 for an overlay, 16 for dependent
    // and 32 for resolved. "XR" has 4 | 32 = 36, hence a resolved reference that is neither
    // overlay nor dependent.
    int flags;
    bool xref, overlay, dependent, resolved;
  } cases[] = {
      {"PLAIN", 0, false, false, false, false},
      {"XR", 4 | 32, true, false, false, true},
      {"OV", 4 | 8, true, true, false, false},
      {"XR|INNER", 16 | 32, false, false, true, true},
      {"XR|LOST", 16, false, false, true, false},
  };
  fixture::Extra e;
  // Every block takes three handles in a row, for its record, its begin and its end: 0x100 to
  // 0x102 for the first, then 0x103 to 0x105. Adding an object per block means raising the step
  // below too.
  int handle = 0x100;
  for (const auto& c : cases) {
    std::string record = fixture::handle_after("0", handle), begin = fixture::handle_after("0", handle + 1),
                end = fixture::handle_after("0", handle + 2);
    handle += 3;
    // Units 16 in the record must not read as the dependent flag.
    e.block_records += fixture::table_record("BLOCK_RECORD", record, "9", c.name, "70 16");
    e.blocks += fixture::block({record, begin, end, c.name, c.flags});
  }
  fixture::TempDir dir;
  // Names with a bar, such as "XR|INNER", are refused by setName, so these records come from a
  // drawing that is read.
  std::unique_ptr<BmDbDatabase> db = fixture::read(dir, fixture::drawing(e));
  ASSERT_NE(db, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open<BmDbBlockTableRecord> block(fixture::record(db->blockTableId(), brimlo::text::widen(c.name).c_str()),
                                     BmDb::kForRead);
    EXPECT_EQ(block->isFromExternalReference(), c.xref);
    EXPECT_EQ(block->isFromOverlayReference(), c.overlay);
    EXPECT_EQ(block->isDependent(), c.dependent);
    EXPECT_EQ(block->isResolved(), c.resolved);
    const BmDbSymbolTableRecord* record = block.ptr;
    EXPECT_EQ(record->isDependent(), c.dependent);  // the same through the base class
  }
}

}  // namespace
