// The file a save writes holds every byte given, in order, whether the bytes
// fit into the sink's buffer, fill it exactly or pass it.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "db_fixture.h"
#include "support/file_io.h"

namespace {

// Feeds write_atomically pieces whose sizes fall below, on and above 1 MiB and compares the file
// with the same bytes joined in memory. Neighbouring pieces are filled with different letters, so
// a lost or swapped piece shows. The cases write to one path in turn, so a later save must also
// replace the earlier file.
TEST(FileSink, WritesEveryPieceInOrderAcrossItsBuffer) {
  constexpr std::size_t kBuffer = std::size_t{1} << 20;
  const struct {
    const char* what;
    // In the second case 5, kBuffer - 6 and 1 add up to kBuffer exactly, and the last 3 bytes
    // start afresh.
    std::vector<std::size_t> sizes;
  } cases[] = {
      {"small pieces past the buffer", std::vector<std::size_t>(3000, 700)},
      {"a piece that just fits after others", {5, kBuffer - 6, 1, 3}},
      {"a piece that fills the buffer", {kBuffer, 2}},
      {"a piece larger than the buffer between small ones", {10, kBuffer + 17, 10, kBuffer - 1, 1}},
      {"empty pieces", {0, 4, 0, kBuffer - 1, 0, 1}},
  };
  fixture::TempDir dir;
  const std::string path = std::filesystem::path(dir.file("out.txt")).string();
  for (const auto& c : cases) {
    std::string expected;
    char next = 'a';
    for (std::size_t size : c.sizes) {
      expected.append(size, next);
      next = next == 'z' ? 'a' : static_cast<char>(next + 1);
    }
    ASSERT_EQ(brimlo::io::write_atomically(path,
                                           [&](brimlo::io::ByteSink& sink) {
                                             std::size_t at = 0;
                                             for (std::size_t size : c.sizes) {
                                               sink.append(std::string_view(expected).substr(at, size));
                                               at += size;
                                             }
                                           }),
              Brim::eOk)
        << c.what;
    // Comparing inside EXPECT_TRUE keeps megabytes of text out of a failure message.
    EXPECT_TRUE(dir.text("out.txt") == expected) << c.what;
  }
}

}  // namespace
