// Handles of new objects: never one that is taken, never 0, never past the
// largest; from a seed at the end of the range they start again below.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "brimlo/brimlo_db.h"
#include "db/store.h"
#include "db_fixture.h"

namespace {

TEST(DbHandles, NewHandlesAreFreeFromAnySeed) {
  const struct {
    std::uint64_t seed;
    std::set<std::uint64_t> taken;
    std::vector<std::uint64_t> given;
  } cases[] = {
      {0x10, {0x10, 0x11}, {0x12, 0x13}},
      {UINT64_MAX - 1, {1, 2}, {UINT64_MAX - 1, UINT64_MAX, 3}},
      {UINT64_MAX, {UINT64_MAX, 1}, {2, 3}},
      {0, {1}, {2}},  // past the largest already
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seed);
    brimlo::db::Store store(nullptr);
    for (std::uint64_t h : c.taken) ASSERT_TRUE(store.adopt(store.make<BmDbObject>(), h));
    store.start_handles_at(c.seed);
    for (std::uint64_t expected : c.given) {
      EXPECT_EQ(store.handle_seed(), expected);
      EXPECT_EQ(store.new_handle(), expected);
    }
  }
}

TEST(DbHandles, DrawingsWithTheLargestSeedTakeNewRecords) {
  fixture::TempDir dir;
  for (const char* seed : {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFE"}) {
    SCOPED_TRACE(seed);
    std::string text = fixture::drawing({});
    text.replace(text.find("$HANDSEED\n  5\n2C\n"), 17, std::string("$HANDSEED\n  5\n") + seed + "\n");
    auto db = fixture::read(dir, text);
    std::set<std::uint64_t> handles;
    for (const wchar_t* name : {L"A", L"B", L"C"}) {
      BmDbObjectId id = fixture::add<BmDbLayerTableRecord>(db->layerTableId(), name);
      ASSERT_FALSE(id.isNull());
      EXPECT_NE(id.handle().value(), 0u);
      EXPECT_TRUE(handles.insert(id.handle().value()).second);
    }
    // Saved, the drawing reads back with every layer and no handle twice.
    auto again = fixture::reread(*db, dir);
    EXPECT_TRUE(again->lastReadRepairs().empty());
    for (const wchar_t* name : {L"A", L"B", L"C"}) EXPECT_FALSE(fixture::record(again->layerTableId(), name).isNull());
  }
}

}  // namespace
