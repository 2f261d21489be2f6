// CPageMapping: mapping pages on a helper thread while the caller fills them
// changes none of the bytes written, before or meanwhile.
#include "model/page_mapping.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

TEST(PageMapping, BytesWrittenBeforeAndWhileMappingStayAsWritten) {
  // Large enough for the thread; ranges that begin and end inside pages.
  constexpr std::size_t kBytes = 12 << 20;
  auto first = std::make_unique<std::uint8_t[]>(kBytes);
  std::vector<std::uint32_t> second(1 << 20);
  auto value = [](std::size_t i) { return static_cast<std::uint8_t>(i * 131 + 7); };
  for (std::size_t i = 0; i < kBytes; i += 4096) first[i] = value(i);  // some pages before
  CPageMapping mapping;
  mapping.Start({{first.get() + 100, kBytes - 200}, CapacityOf(second)});
  for (std::size_t i = 0; i < kBytes; ++i) first[i] = value(i);
  for (std::size_t i = 0; i < second.size(); ++i) second[i] = static_cast<std::uint32_t>(i);
  mapping.Settle();
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < kBytes; ++i) wrong += first[i] != value(i);
  for (std::size_t i = 0; i < second.size(); ++i) wrong += second[i] != i;
  EXPECT_EQ(wrong, 0u);
  // Small ranges start no thread and change nothing either.
  std::vector<std::uint8_t> small(4096 * 3, 5);
  mapping.Start({CapacityOf(small)});
  mapping.Settle();
  EXPECT_EQ(std::count(small.begin(), small.end(), 5), static_cast<long>(small.size()));
}

}  // namespace
