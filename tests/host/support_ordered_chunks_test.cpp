// Chunks made on worker threads are taken in order, each from its own slot,
// and a failure on either side leaves through the call.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

#include "support/ordered_chunks.h"

namespace {

using brimlo::support::run_ordered_chunks;

TEST(OrderedChunks, EachChunkIsTakenOnceInOrderFromItsOwnSlot) {
  struct Case {
    std::size_t count, workers, slots;
  };
  const Case cases[] = {{0, 2, 2}, {1, 0, 1}, {9, 0, 3}, {37, 3, 2}, {200, 4, 8}, {5, 8, 1}, {64, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " chunks, " << c.workers << " workers, " << c.slots << " slots");
    const std::size_t slots = c.slots ? c.slots : 1;
    std::vector<std::size_t> held(slots);
    std::unique_ptr<std::atomic<int>[]> busy(new std::atomic<int>[slots]);
    for (std::size_t s = 0; s < slots; ++s) busy[s] = 0;
    std::atomic<int> overwritten = 0, bad_worker = 0;
    std::vector<std::size_t> taken;
    run_ordered_chunks(
        c.count, c.workers, c.slots,
        [&](std::size_t worker, std::size_t chunk, std::size_t slot) {
          if (worker >= std::max<std::size_t>(c.workers, 1)) ++bad_worker;
          // A slot is made again only after its chunk was taken.
          if (busy[slot].exchange(1) != 0) ++overwritten;
          held[slot] = chunk;
        },
        [&](std::size_t chunk, std::size_t slot) {
          EXPECT_EQ(held[slot], chunk);
          taken.push_back(chunk);
          busy[slot] = 0;
        });
    EXPECT_EQ(overwritten, 0);
    EXPECT_EQ(bad_worker, 0);
    ASSERT_EQ(taken.size(), c.count);
    for (std::size_t i = 0; i < taken.size(); ++i) EXPECT_EQ(taken[i], i);
  }
}

TEST(OrderedChunks, AFailureStopsTheRunAndLeavesThroughTheCall) {
  for (std::size_t workers : {0, 3}) {
    SCOPED_TRACE(testing::Message() << workers << " workers");
    std::vector<std::size_t> taken;
    auto make_fails_at_7 = [](std::size_t, std::size_t chunk, std::size_t) {
      if (chunk == 7) throw std::runtime_error("make");
    };
    EXPECT_THROW(run_ordered_chunks(1000, workers, 4, make_fails_at_7,
                                    [&](std::size_t chunk, std::size_t) { taken.push_back(chunk); }),
                 std::runtime_error);
    EXPECT_EQ(taken.size(), 7u);

    std::atomic<std::size_t> made = 0;
    EXPECT_THROW(run_ordered_chunks(
                     1000, workers, 4, [&](std::size_t, std::size_t, std::size_t) { ++made; },
                     [&](std::size_t chunk, std::size_t) {
                       if (chunk == 3) throw std::runtime_error("take");
                     }),
                 std::runtime_error);
    // Workers stop once the taking fails: no more than the slots ahead of it are made.
    EXPECT_LE(made.load(), 4u + 4u);
  }
}

}  // namespace
