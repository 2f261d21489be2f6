// page_mapping.cpp - mapping fresh pages on a helper thread.
#include "model/page_mapping.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <system_error>

void CPageMapping::Start(std::vector<std::pair<const void*, std::size_t>> ranges) {
  Settle();
  constexpr std::size_t kMappedFrom = 4 << 20;
  std::size_t bytes = 0;
  for (const auto& range : ranges) bytes += range.second;
  const long page = ::sysconf(_SC_PAGESIZE);
  if (bytes < kMappedFrom || page <= 0) return;
  try {
    m_thread = std::thread([ranges = std::move(ranges), page = static_cast<std::uintptr_t>(page)] {
      constexpr std::uintptr_t kPiece = 256 << 10;
      for (const auto& [address, size] : ranges) {
        // Whole pages only: the first and last may hold other objects.
        const auto start = reinterpret_cast<std::uintptr_t>(address);
        const std::uintptr_t first = (start + page - 1) / page * page;
        const std::uintptr_t end = (start + size) / page * page;
        for (std::uintptr_t at = first; at < end; at += kPiece)
          (void)::madvise(reinterpret_cast<void*>(at), std::min(kPiece, end - at), MADV_POPULATE_WRITE);
      }
    });
  } catch (const std::system_error&) {
    // No thread: the pages fault in as they are written.
  }
}

void CPageMapping::Settle() {
  if (m_thread.joinable()) m_thread.join();
}
