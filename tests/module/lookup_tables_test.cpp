// lookup_tables_test.cpp - the translator's open-addressed tables: the id set
// against a reference set under inserts and erases, and the name index under
// case folding, repeated names and growth.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <vector>

#include "model/id_set.h"
#include "model/name_index.h"

namespace {

TEST(IdSetTest, AgreesWithAReferenceSetThroughInsertsAndErases) {
  // Ids stand for objects that are never read: consecutive addresses, as the
  // records of one table lie, and the null id.
  std::vector<std::uint64_t> objects(3000);
  auto id = [&](std::size_t i) {
    return i == 0 ? BmDbObjectId() : BmDbObjectId(reinterpret_cast<BmDbObject*>(&objects[i]));
  };
  CIdSet set;
  std::set<BmDbObjectId> reference;
  std::mt19937 random(16);
  for (int step = 0; step < 40000; ++step) {
    const std::size_t i = random() % objects.size();
    // Inserts outweigh erases early on (the table grows), erases later.
    const bool inserting = random() % 100 < (step < 20000 ? 70 : 30);
    if (inserting)
      ASSERT_EQ(set.insert(id(i)), reference.insert(id(i)).second) << "step " << step;
    else
      ASSERT_EQ(set.erase(id(i)), reference.erase(id(i))) << "step " << step;
    ASSERT_EQ(set.size(), reference.size()) << "step " << step;
  }
  for (std::size_t i = 0; i < objects.size(); ++i) EXPECT_EQ(set.count(id(i)), reference.count(id(i))) << i;
}

class NameIndexTest : public ::testing::Test {
 protected:
  CLyrRcd* add(const wchar_t* name, bool mapped = false) {
    records.push_back(std::make_unique<CLyrRcd>());
    records.back()->m_name = name;
    records.back()->m_mapped = mapped;
    list.AddTail(records.back().get());
    return records.back().get();
  }
  std::vector<std::unique_ptr<CLyrRcd>> records;
  CObList list;
};

TEST_F(NameIndexTest, NamesEqualIgnoringCaseShareAnEntryInListOrder) {
  CLyrRcd* wall = add(L"Wall");
  CLyrRcd* upper = add(L"WALL", true);
  CLyrRcd* sigma = add(L"ΣΠΊΤΙ", true);
  add(L"door");
  const CNameIndex index(list);
  EXPECT_EQ(index.Size(), 3u);
  EXPECT_EQ(index.First(L"wall"), wall);
  EXPECT_EQ(index.FirstMapped(L"wAlL"), upper);
  EXPECT_EQ(index.FirstMapped(L"σπίτι"), sigma);
  EXPECT_EQ(index.FirstMapped(L"door"), nullptr);
  EXPECT_EQ(index.First(L"wal"), nullptr);
  EXPECT_EQ(index.First(L""), nullptr);
  EXPECT_EQ(CNameIndex().First(L"wall"), nullptr);
}

TEST_F(NameIndexTest, RecordsAddedOneByOneAreFoundAfterTheTableGrows) {
  CNameIndex index;
  std::vector<CLyrRcd*> added;
  for (int i = 0; i < 2000; ++i) {
    added.push_back(add(CString(L"L") + std::to_wstring(i).c_str(), i % 3 == 0));
    index.Add(added.back());
  }
  index.Add(add(L"l7", true));  // a second record of an existing name
  EXPECT_EQ(index.Size(), 2000u);
  for (int i = 0; i < 2000; ++i) {
    const CString name = CString(L"l") + std::to_wstring(i).c_str();
    ASSERT_EQ(index.First(name), added[i]) << i;
    ASSERT_EQ(index.FirstMapped(name) != nullptr, i % 3 == 0 || i == 7) << i;
  }
  std::size_t visited = 0, mapped = 0;
  index.ForEachName([&](const CNameIndex::CEntry& entry, CLyrRcd* first) {
    EXPECT_EQ(entry.m_first, added[visited]);  // in list order
    ++visited;
    mapped += first ? 1 : 0;
  });
  EXPECT_EQ(visited, 2000u);
  EXPECT_EQ(mapped, 668u);
}

}  // namespace
