// The object-id array: its growth rule, physical and logical lengths, and
// keeping its elements through growth, copies and removals.
#include <gtest/gtest.h>

#include <vector>

#include "brimlo/brimlo_db.h"

namespace {

/// Distinct ids without a drawing: ids compare by the object they name.
class Ids {
 public:
  explicit Ids(std::size_t n) : objects_(n) {}
  BmDbObjectId operator[](std::size_t i) { return BmDbObjectId(&objects_[i]); }

 private:
  std::vector<BmDbObject> objects_;
};

TEST(IdArray, AppendingToAFullArrayFollowsTheGrowthRule) {
  struct Case {
    std::int32_t physical, grow, expected;
  };
  const Case cases[] = {
      {0, 8, 8},              // empty: the grow length
      {8, 8, 16},             // doubles ...
      {100, 8, 200},
      {8192, 8, 16384},       // ... up to 8192
      {16384, 8, 24576},      // then 8192 at a time
      {30000, 8, 38192},
      {10, 100, 110},         // never by less than the grow length
      {20000, 10000, 30000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.physical << " by " << c.grow);
    BmDbObjectIdArray a(c.physical, c.grow);
    ASSERT_EQ(a.physicalLength(), c.physical);
    a.setLogicalLength(c.physical);  // full
    ASSERT_EQ(a.physicalLength(), c.physical);
    EXPECT_EQ(a.append(BmDbObjectId()), c.physical);
    EXPECT_EQ(a.physicalLength(), c.expected);
    EXPECT_EQ(a.logicalLength(), c.physical + 1);
    // Not full: no growth.
    a.append(BmDbObjectId());
    EXPECT_EQ(a.physicalLength(), c.expected);
  }
}

TEST(IdArray, ElementsSurviveGrowth) {
  const int n = 20000;
  Ids ids(n);
  BmDbObjectIdArray a;
  for (int i = 0; i < n; ++i) ASSERT_EQ(a.append(ids[i]), i);
  EXPECT_EQ(a.physicalLength(), 24576);  // 8, 16, ... 8192, 16384, 24576
  for (int i = 0; i < n; ++i) ASSERT_EQ(a[i], ids[i]) << i;
  EXPECT_EQ(a.find(ids[n - 1]), n - 1);
}

TEST(IdArray, AppendingAnElementOfTheFullArrayItself) {
  Ids ids(2);
  BmDbObjectIdArray a(2);
  a.append(ids[0]);
  a.append(ids[1]);
  ASSERT_EQ(a.physicalLength(), a.logicalLength());
  a.append(a[0]);  // the reference points into the block being replaced
  EXPECT_EQ(a[2], ids[0]);
}

TEST(IdArray, SetPhysicalLength) {
  struct Case {
    const char* what;
    std::int32_t n, physical, logical;
  };
  // Starting from 5 elements in 8 slots.
  const Case cases[] = {
      {"grows", 20, 20, 5},
      {"shrinks to the elements", 5, 5, 5},
      {"shrinks below them", 3, 3, 3},
      {"frees", 0, 0, 0},
      {"negative: nothing", -1, 8, 5},
      {"same: nothing", 8, 8, 5},
  };
  Ids ids(5);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BmDbObjectIdArray a(8);
    for (int i = 0; i < 5; ++i) a.append(ids[i]);
    const BmDbObjectId* before = a.asArrayPtr();
    a.setPhysicalLength(c.n);
    EXPECT_EQ(a.physicalLength(), c.physical);
    EXPECT_EQ(a.logicalLength(), c.logical);
    for (int i = 0; i < c.logical; ++i) EXPECT_EQ(a[i], ids[i]) << i;
    if (c.physical == 8) {
      EXPECT_EQ(a.asArrayPtr(), before);  // no reallocation
    }
    if (c.physical == 0) {
      EXPECT_EQ(a.asArrayPtr(), nullptr);
    }
  }
}

TEST(IdArray, LogicalLengthRemovalsAndCopies) {
  Ids ids(4);
  BmDbObjectIdArray a(4);
  for (int i = 0; i < 4; ++i) a.append(ids[i]);

  BmDbObjectIdArray copy = a;
  copy[0] = ids[3];
  EXPECT_EQ(a[0], ids[0]);  // deep copy

  a.removeAt(1);
  EXPECT_EQ(std::vector<BmDbObjectId>(a.begin(), a.end()), (std::vector<BmDbObjectId>{ids[0], ids[2], ids[3]}));
  EXPECT_TRUE(a.remove(ids[3]));
  EXPECT_FALSE(a.remove(ids[3]));
  a.removeAt(7);  // out of range: nothing
  EXPECT_EQ(std::vector<BmDbObjectId>(a.begin(), a.end()), (std::vector<BmDbObjectId>{ids[0], ids[2]}));
  EXPECT_FALSE(a.contains(ids[1]));

  a.setLogicalLength(6);  // grows as appending would: 4 + max(8, 4); new slots are null
  EXPECT_EQ(a.physicalLength(), 12);
  for (int i = 2; i < 6; ++i) EXPECT_TRUE(a[i].isNull()) << i;
  a.removeAll();
  EXPECT_TRUE(a.isEmpty());
  EXPECT_EQ(a.physicalLength(), 12);  // the block stays
  a.release();
  EXPECT_EQ(a.physicalLength(), 0);

  copy = BmDbObjectIdArray();
  EXPECT_TRUE(copy.isEmpty());
}

}  // namespace
