// db_pointer_list_test.cpp - the short pointer list of block references:
// order and copies on both sides of its in-place limit.
#include <gtest/gtest.h>

#include <vector>

#include "brimlo/bm_db_pointer_list.h"

namespace {

using List = brimlo::db::PointerList<int, 3>;

std::vector<int*> items(const List& list) { return {list.begin(), list.end()}; }

TEST(PointerList, KeepsOrderAndCopiesAcrossItsInPlaceLimit) {
  int values[12] = {};
  for (std::size_t length : {0, 1, 3, 4, 7, 12}) {
    List list;
    std::vector<int*> expected;
    for (std::size_t i = 0; i < length; ++i) {
      list.push_back(&values[i]);
      expected.push_back(&values[i]);
      ASSERT_EQ(items(list), expected) << "after " << i + 1 << " of " << length;
    }
    EXPECT_EQ(list.size(), length);
    EXPECT_EQ(list.empty(), length == 0);
    const List copy(list);
    EXPECT_EQ(items(copy), expected) << length;
    // Assigning over lists that are shorter, as long, and longer.
    for (std::size_t other : {0, 2, 5, 12}) {
      List target;
      for (std::size_t i = 0; i < other; ++i) target.push_back(&values[11 - i]);
      target = list;
      EXPECT_EQ(items(target), expected) << length << " over " << other;
      target.push_back(&values[0]);
      EXPECT_EQ(target.size(), length + 1) << length << " over " << other;
    }
    const List& self = list;
    list = self;
    EXPECT_EQ(items(list), expected) << length;
  }
}

}  // namespace
