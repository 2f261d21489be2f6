// A file read in parts at once comes back whole and in order, and the first
// NUL byte is the first in the file, whichever part and piece holds it.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "db_fixture.h"
#include "support/file_io.h"

namespace {

// Each test writes bytes of known content to a temporary file, reads them with read_file_text and
// compares the view and the reported first NUL with that content. The sizes go from zero to just
// over 33 MiB, and the NULs sit on both sides of 256 KiB and 8 MiB boundaries, where joining or
// ordering mistakes would show.
constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t npos = std::string::npos;

/// Lines of varying length, so that no part or piece starts at a line.
std::string lines_of(std::size_t size) {
  // Built once and shared by the tests. It must stay longer than the largest size asked for, 33
  // MiB + 1, because substr would quietly return less.
  static const std::string lines = [] {
    std::string text;
    for (std::size_t n = 0; text.size() < 34 * kMiB; ++n) text.append(std::to_string(n * 7919)).push_back('\n');
    return text;
  }();
  return lines.substr(0, size);
}

TEST(FileText, ReadsEveryPartInOrderAndFindsTheFirstNul) {
  const struct {
    const char* what;
    std::size_t size;
    std::vector<std::size_t> nuls;
    std::size_t first;
  } cases[] = {
      {"empty file", 0, {}, npos},
      {"small file, no NUL", 1000, {}, npos},
      {"small file, NUL last", 1000, {999}, 999},
      {"parts, no NUL", 24 * kMiB + 5, {}, npos},
      {"NUL first", 24 * kMiB + 5, {0}, 0},
      {"NULs at the ends of a piece", 24 * kMiB + 5, {kMiB / 4 - 1, kMiB / 4}, kMiB / 4 - 1},
      {"NUL at the start of the second part", 24 * kMiB + 5, {8 * kMiB}, 8 * kMiB},
      {"NULs in a later part and an earlier one", 24 * kMiB + 5, {20 * kMiB, 8 * kMiB + 3}, 8 * kMiB + 3},
      {"NUL in the last byte", 24 * kMiB + 5, {24 * kMiB + 4}, 24 * kMiB + 4},
      {"parts of a size not a whole number of them", 33 * kMiB + 1, {33 * kMiB - 1}, 33 * kMiB - 1},
  };
  fixture::TempDir dir;
  const std::string path = std::filesystem::path(dir.file("in.txt")).string();
  for (const auto& c : cases) {
    std::string expected = lines_of(c.size);
    for (std::size_t at : c.nuls) expected[at] = '\0';
    dir.write("in.txt", expected);
    brimlo::io::FileText text;
    ASSERT_EQ(brimlo::io::read_file_text(path, text), Brim::eOk) << c.what;
    EXPECT_EQ(text.size(), expected.size()) << c.what;
    EXPECT_TRUE(text.view() == expected) << c.what;
    // An empty optional means the position is not known; npos inside it means the text was
    // searched and holds no NUL. The check also guards the dereference below.
    ASSERT_TRUE(text.first_nul().has_value()) << c.what;
    EXPECT_EQ(*text.first_nul(), c.first) << c.what;
  }
}

TEST(FileText, LeavesOutItsFrontAndBecomesAStringOfItsOwn) {
  fixture::TempDir dir;
  const std::string path = std::filesystem::path(dir.file("in.txt")).string();
  // The three leading bytes are the UTF-8 byte order mark.
  const std::string bytes = "\xEF\xBB\xBF" + lines_of(20 * kMiB);
  dir.write("in.txt", bytes);
  brimlo::io::FileText text;
  ASSERT_EQ(brimlo::io::read_file_text(path, text), Brim::eOk);
  text.drop_front(3);
  EXPECT_TRUE(text.view() == std::string_view(bytes).substr(3));
  EXPECT_EQ(text.first_nul(), npos);
  // The reference can be written through, so afterwards first_nul has no answer, and the view must
  // follow what is appended here.
  std::string& own = text.as_string();
  EXPECT_TRUE(own == std::string_view(bytes).substr(3));
  own.append("tail");
  EXPECT_TRUE(text.view() == bytes.substr(3) + "tail");
  EXPECT_FALSE(text.first_nul().has_value());

  // Text of the caller's own: its front leaves the same way.
  brimlo::io::FileText given(std::string("\xEF\xBB\xBF") + "0\nSECTION\n");
  given.drop_front(3);
  EXPECT_EQ(given.view(), "0\nSECTION\n");
  EXPECT_EQ(given.as_string(), "0\nSECTION\n");
}

}  // namespace
