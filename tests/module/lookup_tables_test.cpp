// lookup_tables_test.cpp - the translator's open-addressed tables: the id set
// against a reference set under inserts and erases, and the name index under
// case folding, repeated names and growth, and the runs of records numbered
// by their addresses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <random>
#include <set>
#include <vector>

#include "engine/record_runs.h"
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

TEST(RecordRunsTest, NumbersExactlyTheAddressesOfItsRuns) {
  // Addresses only, never read: records of 224 bytes (an odd factor and low
  // zero bits, as the host's layer records have) in runs with gaps, a run
  // too short to count and a stray address off the stride.
  constexpr std::uintptr_t kStride = 224;
  const std::uintptr_t base = std::uintptr_t{1} << 32;
  std::vector<std::uintptr_t> addresses, numbered;
  auto run = [&](std::uintptr_t first, std::uintptr_t count, bool counts) {
    for (std::uintptr_t i = first; i < first + count; ++i) {
      addresses.push_back(base + i * kStride);
      if (counts) numbered.push_back(base + i * kStride);
    }
  };
  run(0, 300, true);
  run(310, 100, true);
  run(420, 63, false);
  run(500, 64, true);
  addresses.push_back(base + 700 * kStride + 16);
  // The orders the addresses may come in: ascending stretches out of order
  // (records made block by block), stretches that overlap, and no order.
  std::vector<std::uintptr_t> reversedStretches;
  for (std::size_t end = addresses.size(); end > 0; end = end > 50 ? end - 50 : 0)
    reversedStretches.insert(reversedStretches.end(), addresses.begin() + static_cast<std::ptrdiff_t>(end > 50 ? end - 50 : 0),
                             addresses.begin() + static_cast<std::ptrdiff_t>(end));
  std::vector<std::uintptr_t> interleaved;
  for (std::size_t half : {0, 1})
    for (std::size_t i = half; i < addresses.size(); i += 2) interleaved.push_back(addresses[i]);
  std::vector<std::uintptr_t> shuffled = addresses;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(16));
  const std::set<std::uintptr_t> inRuns(numbered.begin(), numbered.end());
  for (const auto& order : {reversedStretches, interleaved, shuffled}) {
    const CRecordRuns runs(order);
    EXPECT_EQ(runs.Size(), numbered.size());
    std::set<std::size_t> numbers;
    for (std::uintptr_t at = base - 4 * kStride; at < base + 800 * kStride; at += 8) {
      const std::size_t number = runs.NumberOf(reinterpret_cast<const void*>(at));
      if (inRuns.count(at)) {
        ASSERT_LT(number, runs.Size()) << at - base;
        ASSERT_TRUE(numbers.insert(number).second) << at - base;
      } else {
        ASSERT_EQ(number, CRecordRuns::npos) << at - base;
      }
    }
    EXPECT_EQ(runs.NumberOf(nullptr), CRecordRuns::npos);
    EXPECT_EQ(runs.NumberOf(reinterpret_cast<const void*>(~std::uintptr_t{0} - 7)), CRecordRuns::npos);
  }
  // Runs too far apart for buckets are searched instead.
  std::vector<std::uintptr_t> apart;
  for (std::uintptr_t far : {std::uintptr_t{0}, std::uintptr_t{1} << 40, std::uintptr_t{1} << 41})
    for (std::uintptr_t i = 0; i < 64; ++i) apart.push_back(base + far + i * kStride);
  const CRecordRuns searched(apart);
  ASSERT_EQ(searched.Size(), apart.size());
  std::set<std::size_t> found;
  for (std::uintptr_t at : apart) {
    EXPECT_TRUE(found.insert(searched.NumberOf(reinterpret_cast<const void*>(at))).second) << at - base;
    EXPECT_EQ(searched.NumberOf(reinterpret_cast<const void*>(at + 8)), CRecordRuns::npos) << at - base;
    EXPECT_EQ(searched.NumberOf(reinterpret_cast<const void*>(at + 64 * kStride)), CRecordRuns::npos) << at - base;
  }
  EXPECT_LT(*found.rbegin(), apart.size());
  // Too few addresses, or no stride most of them share: no runs at all.
  const std::vector<std::uintptr_t> few(numbered.begin(), numbered.begin() + 63);
  std::vector<std::uintptr_t> scattered;
  for (std::uintptr_t i = 1; i <= 200; ++i) scattered.push_back(base + i * i * 16);
  for (const auto& other : {few, scattered}) {
    const CRecordRuns none(other);
    EXPECT_EQ(none.Size(), 0u);
    EXPECT_EQ(none.NumberOf(reinterpret_cast<const void*>(other[1])), CRecordRuns::npos);
  }
  // The stride shared by most gaps is found though the first ones differ.
  std::vector<std::uintptr_t> lateRun = scattered;
  lateRun.resize(40);
  for (std::uintptr_t i = 0; i < 100; ++i) lateRun.push_back(base + (std::uintptr_t{1} << 30) + i * kStride);
  EXPECT_EQ(CRecordRuns(lateRun).Size(), 100u);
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
  // Long names are hashed in pieces: a case that differs past the first ones still matches.
  CLyrRcd* longName = add(L"A-Layer-Name-Longer-Than-Thirty-Two-Characters-Wall-Σ");
  const CNameIndex index(list);
  EXPECT_EQ(index.First(L"a-layer-name-longer-than-thirty-two-characters-WALL-σ"), longName);
  EXPECT_EQ(index.First(L"A-Layer-Name-Longer-Than-Thirty-Two-Characters-Wall-"), nullptr);
  EXPECT_EQ(index.Size(), 4u);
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

TEST_F(NameIndexTest, LookingUpManyNamesInOnePassVisitsAsOneByOne) {
  for (int i = 0; i < 2000; ++i) add(CString(L"L") + std::to_wstring(i).c_str(), i % 5 == 0);
  add(L"l12", true);  // a second record of a name, mapped where the first is not
  const CNameIndex index(list);
  // Hits in either case, misses, repeats and the empty name, more than the
  // pass looks ahead, so that names whose slot is past their home are among them.
  std::vector<CString> names = {L"l12", L"L12", L"", L"nothing", L"L1999", L"l0"};
  for (int i = 0; i < 300; ++i) names.push_back(CString(i % 2 ? L"l" : L"L") + std::to_wstring(i * 7 % 2100).c_str());
  std::vector<std::wstring_view> views;
  for (const CString& name : names) views.emplace_back(name.GetString(), static_cast<std::size_t>(name.GetLength()));
  // Visits stop at a mapped record, as mapping saved names does not.
  std::vector<const CLyrRcd*> oneByOne, onePass;
  for (const CString& name : names)
    (void)index.FindNamed(name, [&](const CLyrRcd* r) {
      oneByOne.push_back(r);
      return r->m_mapped;
    });
  index.FindEachNamed(views, [&](const CLyrRcd* r) {
    onePass.push_back(r);
    return r->m_mapped;
  });
  EXPECT_GT(oneByOne.size(), 250u);
  EXPECT_EQ(onePass, oneByOne);
  // Told the number of each name, the pass gives each record with the name that found it.
  std::vector<std::pair<std::size_t, const CLyrRcd*>> expected, numbered;
  for (std::size_t i = 0; i < names.size(); ++i)
    (void)index.FindNamed(names[i], [&](const CLyrRcd* r) {
      expected.emplace_back(i, r);
      return r->m_mapped;
    });
  index.FindEachNamed(views, [&](const CLyrRcd* r, std::size_t i) {
    numbered.emplace_back(i, r);
    return r->m_mapped;
  });
  EXPECT_EQ(numbered, expected);
  CNameIndex().FindEachNamed(views, [](const CLyrRcd*) {
    ADD_FAILURE() << "an empty index has no records";
    return true;
  });
}

}  // namespace
