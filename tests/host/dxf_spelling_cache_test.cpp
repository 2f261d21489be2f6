// The cache of names by their spelling in the file: each spelling has one
// slot of its own, also among many names, names that differ only past the
// bytes a slot keeps, and names that are prefixes of others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dxf/spelling_cache.h"

namespace {

using brimlo::dxf::SpellingCache;

TEST(SpellingCache, EachSpellingKeepsItsOwnValueAsTheCacheGrows) {
  std::vector<std::string> spellings = {"",
                                        "0",
                                        "layer",
                                        "Layer",
                                        "LAYER",
                                        "layer ",
                                        "A-WALL-FULL-0001",
                                        "A-WALL-FULL-0002",
                                        "A-WALL-FULL-00011",
                                        "A-WALL-FULL-",
                                        "A-WALL-FULL-0001-extended-past-eight-bytes"};
  for (int i = 0; i < 5000; ++i) spellings.push_back("L" + std::to_string(i));
  std::vector<int> values(spellings.size());
  SpellingCache<int> cache;
  for (std::size_t i = 0; i < spellings.size(); ++i) {
    bool fresh = false;
    int*& slot = cache.find_or_add(spellings[i], fresh);
    ASSERT_TRUE(fresh) << spellings[i];
    ASSERT_EQ(slot, nullptr);
    slot = &values[i];
  }
  for (std::size_t i = 0; i < spellings.size(); ++i) {
    // Another copy of the bytes finds the same slot.
    std::string copy = spellings[i];
    bool fresh = true;
    EXPECT_EQ(cache.find_or_add(copy, fresh), &values[i]) << spellings[i];
    EXPECT_FALSE(fresh);
  }
}

}  // namespace
