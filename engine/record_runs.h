// record_runs.h - CRecordRuns: numbers for records that the host laid out one
// after another, found from a record's address by arithmetic, not hashing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/// The host makes the records of a table one after another, so that most of
/// their addresses fall in a few runs of one stride. A record in a run is
/// numbered by its place: a table of tens of thousands of layers then needs
/// a small array by number instead of a hash table of addresses, and finding
/// a number reads no memory but the few runs.
class CRecordRuns {
 public:
  static constexpr std::size_t npos = ~std::size_t{0};

  CRecordRuns() = default;
  /// The runs of at least kMinRun of the addresses (in any order) at the
  /// stride most of them share; the other addresses are in no run.
  explicit CRecordRuns(std::vector<std::uintptr_t> addresses);

  /// The number of the address among those in runs, or npos.
  std::size_t NumberOf(const void* address) const {
    if (m_runs.empty()) return npos;
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    const CRun* run = RunBefore(at);
    if (!run) return npos;
    const std::uint64_t offset = at - run->m_first;  // wraps when the address is before every run
    if (offset & m_lowMask) return npos;
    // Division by the odd part of the stride as a product with its inverse:
    // a product below the run's count is the quotient of an exact division,
    // since the count times the odd part stays below 2^64.
    const std::uint64_t place = (offset >> m_shift) * m_inverse;
    if (place >= run->m_count) return npos;
    return run->m_number + static_cast<std::size_t>(place);
  }
  /// How many addresses are in runs.
  std::size_t Size() const { return m_size; }

 private:
  static constexpr std::size_t kMinRun = 64;
  struct CRun {
    std::uintptr_t m_first;
    std::size_t m_count;
    std::size_t m_number;  ///< of its first address
  };
  /// The last run that starts at or before the address; null when none does.
  const CRun* RunBefore(std::uintptr_t at) const {
    if (!m_buckets.empty()) {
      // A bucket is no longer than any run, so that the run sought is the
      // last one starting before the bucket's end or the one before it.
      const std::uint64_t bucket = (at - m_runs.front().m_first) >> m_bucketShift;
      if (bucket >= m_buckets.size()) return at < m_runs.front().m_first ? nullptr : &m_runs.back();
      const CRun* run = &m_runs[m_buckets[static_cast<std::size_t>(bucket)]];
      if (at >= run->m_first) return run;
      return run == m_runs.data() ? nullptr : run - 1;
    }
    if (at < m_runs.front().m_first) return nullptr;
    // Halving without branches.
    const CRun* run = m_runs.data();
    for (std::size_t count = m_runs.size(); count > 1;) {
      const std::size_t half = count / 2;
      run = run[half].m_first <= at ? run + half : run;
      count -= half;
    }
    return run;
  }
  void MakeBuckets(std::uintptr_t stride);

  std::vector<CRun> m_runs;  ///< by address
  /// By the address's distance from the first run, in buckets of
  /// 2^m_bucketShift bytes: the last run starting before the bucket's end.
  /// Empty when the runs lie too far apart for a bucket array of their size.
  std::vector<std::uint32_t> m_buckets;
  unsigned m_bucketShift = 0;
  std::size_t m_size = 0;
  std::uint64_t m_lowMask = 0;  ///< the stride's low zero bits
  unsigned m_shift = 0;
  std::uint64_t m_inverse = 1;  ///< of the stride's odd part, modulo 2^64
};
