// page_mapping.h - CPageMapping: mapping the pages of fresh memory on a helper
// thread ahead of the walk that first writes them.
#pragma once

#include <cstddef>
#include <thread>
#include <utility>
#include <vector>

/// Memory fresh from the system costs a page fault at the first write to
/// each of its pages. For the blocks of tens of thousands of layers a helper
/// thread maps them from the front while the caller fills them: it changes no
/// byte, so what the caller writes meanwhile is safe, and pages the caller
/// reached first are passed over. The ranges must outlive the mapping, which
/// ends with Settle or the object.
class CPageMapping {
 public:
  CPageMapping() = default;
  ~CPageMapping() { Settle(); }
  CPageMapping(const CPageMapping&) = delete;
  CPageMapping& operator=(const CPageMapping&) = delete;

  /// Starts mapping the ranges (address, bytes), in order, when together
  /// they span some megabytes: below that the faults cost less than a thread.
  /// Without a thread the pages are mapped as they are written.
  void Start(std::vector<std::pair<const void*, std::size_t>> ranges);
  /// Waits for the helper thread, if it still runs.
  void Settle();

 private:
  std::thread m_thread;
};

/// The memory a vector holds for its capacity.
template <class T>
std::pair<const void*, std::size_t> CapacityOf(const std::vector<T>& v) {
  return {v.data(), v.capacity() * sizeof(T)};
}
