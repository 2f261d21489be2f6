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
    // The last run that starts at or before the address (the first when
    // none does), halving without branches.
    const CRun* run = m_runs.data();
    for (std::size_t count = m_runs.size(); count > 1;) {
      const std::size_t half = count / 2;
      run = run[half].m_first <= at ? run + half : run;
      count -= half;
    }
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
  std::vector<CRun> m_runs;  ///< by address
  std::size_t m_size = 0;
  std::uint64_t m_lowMask = 0;  ///< the stride's low zero bits
  unsigned m_shift = 0;
  std::uint64_t m_inverse = 1;  ///< of the stride's odd part, modulo 2^64
};
