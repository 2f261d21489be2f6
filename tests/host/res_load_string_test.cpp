// LoadStringW: a string-table entry copied into a caller's buffer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brimlo/win_resources.h"
#include "modules/instance.h"
#include "resources/parser.h"

namespace {

using brimlo::mod::Instance;
using brimlo::mod::to_handle;

// Checks LoadStringW on string tables held by an Instance, whose address turned into a handle
// stands for the library. One test parses its table from source text and compares count, copied
// text and terminator for several buffer sizes. The other makes calls that must return 0 and shows
// when the buffer is still touched.
TEST(ResLoadString, CopiesWithinTheBuffer) {
  Instance library;
  library.resources = std::make_unique<brimlo::res::ResourceTable>();
  std::string error;
  ASSERT_TRUE(brimlo::res::parse("STRINGTABLE\n  7 \"Layer\"\n  8 \"\"\nEND\n", *library.resources, error)) << error;

  const struct {
    UINT id;
    int max;
    std::wstring copied;
  } cases[] = {
      {7, 64, L"Layer"}, {7, 6, L"Layer"}, {7, 5, L"Laye"}, {7, 1, L""}, {8, 64, L""}, {9, 64, L""},
  };
  for (const auto& c : cases) {
    // One sentinel past the end shows any write beyond bufferMax.
    std::vector<wchar_t> buffer(static_cast<std::size_t>(c.max) + 1, L'#');
    int count = static_cast<int>(c.copied.size());
    EXPECT_EQ(LoadStringW(to_handle(&library), c.id, buffer.data(), c.max), count) << c.id << " " << c.max;
    EXPECT_EQ(std::wstring(buffer.data(), c.copied.size()), c.copied) << c.id << " " << c.max;
    // The terminator takes one of the max characters: id 7 with max 5 gives "Laye", count 4 and a
    // null at index 4, while max 1 leaves room for the null alone.
    EXPECT_EQ(buffer[c.copied.size()], L'\0') << c.id << " " << c.max;
    EXPECT_EQ(buffer.back(), L'#') << c.id << " " << c.max;
  }
}

TEST(ResLoadString, NothingWithoutALibraryEntryOrBuffer) {
  Instance without_resources;
  Instance library;
  library.resources = std::make_unique<brimlo::res::ResourceTable>();
  library.resources->add_string(7, L"Layer");
  wchar_t buffer[8] = {L'#', L'#'};
  EXPECT_EQ(LoadStringW(nullptr, 7, buffer, 8), 0);
  EXPECT_EQ(buffer[0], L'\0');
  EXPECT_EQ(LoadStringW(to_handle(&without_resources), 7, buffer, 8), 0);
  EXPECT_EQ(LoadStringW(to_handle(&library), 7, nullptr, 8), 0);
  buffer[0] = L'#';
  // A size of zero or below has no room even for a terminator, so the '#' put back above must
  // survive both calls.
  EXPECT_EQ(LoadStringW(to_handle(&library), 7, buffer, 0), 0);
  EXPECT_EQ(LoadStringW(to_handle(&library), 7, buffer, -3), 0);
  EXPECT_EQ(buffer[0], L'#');
}

}  // namespace
