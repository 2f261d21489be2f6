// Handles of new objects: never one that is taken, never 0, never past the
// largest; from a seed at the end of the range they start again below.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "brimlo/brimlo_db.h"
#include "db/access.h"
#include "db/handle_map.h"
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

TEST(DbHandles, TheMapFindsEachHandleThroughGrowthAndErasure) {
  // Dense runs, handles far apart that share their low bits, and the largest ones.
  std::vector<std::vector<std::uint64_t>> cases(3);
  for (std::uint64_t h = 1; h <= 5000; ++h) cases[0].push_back(h);
  for (std::uint64_t h = 1; h <= 3000; ++h) cases[1].push_back((h << 20) | 5);
  for (std::uint64_t h = 0; h < 300; ++h) cases[2].push_back(UINT64_MAX - h * 8);
  // Sized for some of them after half are in, so that some move from the hashed part.
  for (const auto& handles : cases)
    for (std::size_t room : {std::size_t{0}, std::size_t{2000}}) {
      SCOPED_TRACE(std::to_string(handles.front()) + " room " + std::to_string(room));
      std::vector<BmDbObject> objects(handles.size());
      brimlo::db::HandleMap map;
      for (std::size_t i = 0; i < handles.size(); ++i) {
        if (i == handles.size() / 2 && room) map.reserve(room);
        brimlo::db::Access::handle(objects[i]) = handles[i];
        ASSERT_TRUE(map.insert(&objects[i]));
      }
      EXPECT_EQ(map.size(), handles.size());
      BmDbObject twin;
      brimlo::db::Access::handle(twin) = handles[handles.size() / 2];
      EXPECT_FALSE(map.insert(&twin));
      // Every other one goes; the rest are still found, the others not.
      for (std::size_t i = 0; i < handles.size(); i += 2) map.erase(handles[i]);
      EXPECT_EQ(map.size(), handles.size() / 2);
      for (std::size_t i = 0; i < handles.size(); ++i)
        ASSERT_EQ(map.find(handles[i]), i % 2 ? &objects[i] : nullptr) << handles[i];
      EXPECT_EQ(map.find(12345678), nullptr);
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
