// CObList and CStringList: order after edits anywhere, search, iteration and block reuse.
#include "brimlo/afx_collections.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "afx/linked_nodes.h"

namespace {

// Runs the object-pointer list and the string list through edits and compares the whole resulting
// order with a literal. Each table row starts from a freshly built list a b c, applies one edit
// and turns the list into a string; object lists are walked from both ends, so that next and
// previous links are both checked. Item counts its living instances, which shows that a list
// leaves its objects alone. The block tests read a counter shared by the lists before and after,
// and look only at the difference.
struct Item : CObject {
  explicit Item(wchar_t n) : name(n) { ++live; }
  ~Item() override { --live; }
  wchar_t name;
  static inline int live = 0;
};

// GetNext returns the element at p and moves p on by reference; p turns null after the tail and
// ends the loop. The cast is unchecked, so the list may hold nothing but Items.
std::wstring forwards(const CObList& list) {
  std::wstring out;
  for (POSITION p = list.GetHeadPosition(); p;) out += static_cast<const Item*>(list.GetNext(p))->name;
  return out;
}

// Follows the previous links from the tail and puts each name in front, so the result again reads
// head to tail. A wrong back link shows up here even when forwards() is right.
std::wstring backwards(const CObList& list) {
  std::wstring out;
  for (POSITION p = list.GetTailPosition(); p;) out.insert(0, 1, static_cast<const Item*>(list.GetPrev(p))->name);
  return out;
}

// p has already moved on when it is tested, so a comma goes only between elements: a, b gives
// "a,b" and an empty list gives "".
std::wstring joined(const CStringList& list) {
  std::wstring out;
  for (POSITION p = list.GetHeadPosition(); p;) {
    out += list.GetNext(p).GetString();
    if (p) out += L",";
  }
  return out;
}

TEST(AfxObList, OrderAfterEditsAtHeadTailAndMiddle) {
  Item a(L'a'), b(L'b'), c(L'c'), d(L'd'), x(L'x');
  // Shared by the two "add list" rows. The second still expects both x and d, so adding a list
  // must leave its source as it was.
  CObList other;
  other.AddTail(&x);
  other.AddTail(&d);
  const struct {
    const char* what;
    std::function<void(CObList&)> edit;  // applied to the list a b c
    const wchar_t* expected;
  } cases[] = {
      {"add head", [&](CObList& l) { l.AddHead(&d); }, L"dabc"},
      {"add tail", [&](CObList& l) { l.AddTail(&d); }, L"abcd"},
      {"insert before middle", [&](CObList& l) { l.InsertBefore(l.Find(&b), &x); }, L"axbc"},
      {"insert after middle", [&](CObList& l) { l.InsertAfter(l.Find(&b), &x); }, L"abxc"},
      {"insert before head", [&](CObList& l) { l.InsertBefore(l.GetHeadPosition(), &x); }, L"xabc"},
      {"insert after tail", [&](CObList& l) { l.InsertAfter(l.GetTailPosition(), &x); }, L"abcx"},
      {"insert before null", [&](CObList& l) { l.InsertBefore(nullptr, &x); }, L"xabc"},
      {"insert after null", [&](CObList& l) { l.InsertAfter(nullptr, &x); }, L"abcx"},
      {"remove head", [&](CObList& l) { EXPECT_EQ(l.RemoveHead(), &a); }, L"bc"},
      {"remove tail", [&](CObList& l) { EXPECT_EQ(l.RemoveTail(), &c); }, L"ab"},
      {"remove middle", [&](CObList& l) { l.RemoveAt(l.FindIndex(1)); }, L"ac"},
      {"set middle", [&](CObList& l) { l.SetAt(l.FindIndex(1), &x); }, L"axc"},
      {"assign through GetAt", [&](CObList& l) { l.GetAt(l.GetTailPosition()) = &x; }, L"abx"},
      {"remove all, refill",
       [&](CObList& l) {
         // Refilling after RemoveAll shows that head and tail start afresh and do not link to a
         // removed node.
         l.RemoveAll();
         l.AddTail(&d);
       },
       L"d"},
      {"add list at head", [&](CObList& l) { l.AddHead(&other); }, L"xdabc"},
      {"add list at tail", [&](CObList& l) { l.AddTail(&other); }, L"abcxd"},
      {"add itself at head", [&](CObList& l) { l.AddHead(&l); }, L"abcabc"},
      {"add itself at tail", [&](CObList& l) { l.AddTail(&l); }, L"abcabc"},
  };
  for (const auto& row : cases) {
    // Blocks of two nodes: the three starting elements already need a second block, so the edits
    // work across a block boundary.
    CObList list(2);
    list.AddTail(&b);
    list.AddTail(&c);
    list.AddHead(&a);
    row.edit(list);
    EXPECT_EQ(forwards(list), row.expected) << row.what;
    EXPECT_EQ(backwards(list), row.expected) << row.what;
    // Each element contributes one letter, so the length of the expected text is also the element
    // count.
    EXPECT_EQ(list.GetCount(), static_cast<INT_PTR>(std::wcslen(row.expected))) << row.what;
    EXPECT_EQ(list.GetSize(), list.GetCount());
  }
  EXPECT_EQ(Item::live, 5);  // the lists never deleted their objects
}

TEST(AfxObList, FindAndFindIndex) {
  Item a(L'a'), b(L'b'), missing(L'm');
  CObList list;
  list.AddTail(&a);
  list.AddTail(&b);
  list.AddTail(&a);

  const POSITION first = list.Find(&a);
  // The search begins after the given position, so it finds the second a at the tail and not the
  // first one again.
  const POSITION second = list.Find(&a, first);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first, list.GetHeadPosition());
  EXPECT_EQ(second, list.GetTailPosition());
  EXPECT_EQ(list.Find(&a, second), nullptr);
  EXPECT_EQ(list.Find(&missing), nullptr);
  EXPECT_EQ(list.Find(&b), list.FindIndex(1));

  const struct {
    INT_PTR index;
    CObject* expected;  // null: no position
  } cases[] = {{0, &a}, {1, &b}, {2, &a}, {3, nullptr}, {-1, nullptr}};
  for (const auto& c : cases) {
    const POSITION p = list.FindIndex(c.index);
    // GetAt needs a real position, so a null one is turned into the expected null without calling
    // it.
    EXPECT_EQ(p ? list.GetAt(p) : nullptr, c.expected) << c.index;
  }

  CObList empty;
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_EQ(empty.GetHeadPosition(), nullptr);
  EXPECT_EQ(empty.GetTailPosition(), nullptr);
  EXPECT_EQ(empty.FindIndex(0), nullptr);
  EXPECT_EQ(empty.Find(&a), nullptr);
}

TEST(AfxObList, BlocksAreReusedAndFreed) {
  Item item(L'i');
  // Other lists may hold blocks too, so the checks use the growth since this point.
  const std::size_t before = brimlo::afx::live_list_blocks();
  {
    CObList list(2);
    list.AddTail(&item);
    // Each round goes from one element to four and back to one, removing from the middle, the head
    // and the tail. Without reuse of freed nodes the block count would grow with the rounds.
    for (int round = 0; round < 1000; ++round) {
      list.AddTail(&item);
      list.AddHead(&item);
      list.AddTail(&item);
      list.RemoveAt(list.FindIndex(2));
      list.RemoveHead();
      list.RemoveTail();
    }
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(brimlo::afx::live_list_blocks() - before, 2u);  // at most four nodes at once
    list.RemoveHead();
    EXPECT_EQ(brimlo::afx::live_list_blocks(), before);  // emptied: every block freed

    for (int i = 0; i < 9; ++i) list.AddTail(&item);
    // Nine nodes in blocks of two take five blocks, the last one half used.
    EXPECT_EQ(brimlo::afx::live_list_blocks() - before, 5u);
    list.RemoveAll();
    EXPECT_EQ(brimlo::afx::live_list_blocks(), before);
    // These three stay in the list, so the destructor has to free their blocks.
    for (int i = 0; i < 3; ++i) list.AddHead(&item);
  }
  EXPECT_EQ(brimlo::afx::live_list_blocks(), before);  // destroyed with elements
}

TEST(AfxStringList, OrderFindAndOwnership) {
  CStringList other;
  other.AddTail(L"x");
  other.AddTail(L"y");
  const struct {
    const char* what;
    std::function<void(CStringList&)> edit;  // applied to the list a b c
    const wchar_t* expected;
  } cases[] = {
      {"add head", [](CStringList& l) { l.AddHead(L"d"); }, L"d,a,b,c"},
      {"add tail", [](CStringList& l) { l.AddTail(CString(L"d")); }, L"a,b,c,d"},
      {"insert before middle", [](CStringList& l) { l.InsertBefore(l.Find(L"b"), L"x"); }, L"a,x,b,c"},
      {"insert after middle", [](CStringList& l) { l.InsertAfter(l.Find(L"b"), CString(L"x")); }, L"a,b,x,c"},
      {"remove head", [](CStringList& l) { EXPECT_EQ(l.RemoveHead(), L"a"); }, L"b,c"},
      {"remove tail", [](CStringList& l) { EXPECT_EQ(l.RemoveTail(), L"c"); }, L"a,b"},
      {"remove middle", [](CStringList& l) { l.RemoveAt(l.FindIndex(1)); }, L"a,c"},
      {"set middle", [](CStringList& l) { l.SetAt(l.FindIndex(1), L"x"); }, L"a,x,c"},
      {"edit in place",
       [](CStringList& l) {
         // GetHead and GetTail return references, so these edits reach the stored strings: a
         // becomes "a!" and c becomes "C".
         l.GetHead() += L"!";
         l.GetTail().MakeUpper();
       },
       L"a!,b,C"},
      {"add list at head", [&](CStringList& l) { l.AddHead(&other); }, L"x,y,a,b,c"},
      {"add itself at tail", [](CStringList& l) { l.AddTail(&l); }, L"a,b,c,a,b,c"},
      {"remove all", [](CStringList& l) { l.RemoveAll(); }, L""},
  };
  for (const auto& row : cases) {
    CStringList list(2);
    list.AddTail(L"b");
    list.AddTail(L"c");
    list.AddHead(L"a");
    row.edit(list);
    EXPECT_EQ(joined(list), row.expected) << row.what;
  }

  CStringList list;
  CString source(L"Wall");
  list.AddTail(source);
  list.AddTail(L"wall");
  list.AddTail(L"Wall");
  source = L"changed";
  EXPECT_EQ(list.GetHead(), L"Wall");  // the list holds its own copy

  const POSITION first = list.Find(L"Wall");
  EXPECT_EQ(first, list.GetHeadPosition());
  EXPECT_EQ(list.Find(L"wall"), list.FindIndex(1));  // exact, case included
  EXPECT_EQ(list.Find(L"Wall", first), list.GetTailPosition());
  EXPECT_EQ(list.Find(L"WALL"), nullptr);
  EXPECT_EQ(list.Find(L"Wall", list.GetTailPosition()), nullptr);
}

TEST(AfxStringList, BlocksAreReusedAndFreed) {
  const std::size_t before = brimlo::afx::live_list_blocks();
  {
    CStringList list(2);
    list.AddTail(L"keep");
    for (int round = 0; round < 1000; ++round) {
      // long enough to live on the heap, so that a leak or a double free shows under ASan
      list.AddTail(CString(L'x', 64));
      // The list is now keep, y, x: RemoveTail takes the x text and index 1 is the y text, which
      // leaves keep alone. Three nodes at once need two blocks.
      list.InsertAfter(list.GetHeadPosition(), CString(L'y', 64));
      EXPECT_EQ(list.RemoveTail().GetLength(), 64);
      list.RemoveAt(list.FindIndex(1));
    }
    EXPECT_EQ(joined(list), L"keep");
    EXPECT_EQ(brimlo::afx::live_list_blocks() - before, 2u);
    // Left in the list on purpose: the destructor must release the strings as well as the blocks.
    for (int i = 0; i < 5; ++i) list.AddTail(CString(L'z', 64));
  }
  EXPECT_EQ(brimlo::afx::live_list_blocks(), before);
}

}  // namespace
