// record_runs.cpp - finding the runs of records laid out at one stride.
#include "engine/record_runs.h"

#include <algorithm>
#include <bit>

namespace {

/// Sorts the addresses. Records made block by block come in a few ascending
/// stretches that do not overlap: putting the stretches in order then sorts
/// tens of thousands of addresses in one pass.
void SortAddresses(std::vector<std::uintptr_t>& addresses) {
  std::vector<std::pair<std::size_t, std::size_t>> stretches;  // [first, end) of each
  for (std::size_t first = 0, end = 1; first < addresses.size(); first = end++) {
    while (end < addresses.size() && addresses[end - 1] <= addresses[end]) ++end;
    stretches.emplace_back(first, end);
    if (stretches.size() > 64) {
      std::sort(addresses.begin(), addresses.end());
      return;
    }
  }
  if (stretches.size() < 2) return;
  std::sort(stretches.begin(), stretches.end(),
            [&addresses](const auto& a, const auto& b) { return addresses[a.first] < addresses[b.first]; });
  for (std::size_t i = 1; i < stretches.size(); ++i)
    if (addresses[stretches[i].first] < addresses[stretches[i - 1].second - 1]) {
      std::sort(addresses.begin(), addresses.end());
      return;
    }
  std::vector<std::uintptr_t> sorted;
  sorted.reserve(addresses.size());
  for (const auto& [first, end] : stretches)
    sorted.insert(sorted.end(), addresses.begin() + static_cast<std::ptrdiff_t>(first),
                  addresses.begin() + static_cast<std::ptrdiff_t>(end));
  addresses.swap(sorted);
}

}  // namespace

CRecordRuns::CRecordRuns(std::vector<std::uintptr_t> addresses) {
  SortAddresses(addresses);
  addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
  if (addresses.size() < kMinRun) return;
  // The stride: the gap between neighbours that more than half of them
  // share. A majority vote finds the only gap that can be it in one pass,
  // and a second pass counts whether it is.
  const std::size_t gaps = addresses.size() - 1;
  std::uintptr_t stride = 0;
  std::size_t votes = 0;
  for (std::size_t i = 1; i < addresses.size(); ++i) {
    const std::uintptr_t gap = addresses[i] - addresses[i - 1];
    if (votes == 0) {
      stride = gap;
      votes = 1;
    } else if (gap == stride) {
      ++votes;
    } else {
      --votes;
    }
  }
  std::size_t sharing = 0;
  for (std::size_t i = 1; i < addresses.size(); ++i) sharing += addresses[i] - addresses[i - 1] == stride;
  if (stride == 0 || sharing * 2 <= gaps) return;
  m_shift = static_cast<unsigned>(std::countr_zero(stride));
  m_lowMask = (std::uint64_t{1} << m_shift) - 1;
  const std::uint64_t odd = stride >> m_shift;
  // Newton's iteration doubles the correct low bits of the inverse each time.
  std::uint64_t inverse = odd;
  for (int i = 0; i < 6; ++i) inverse *= 2 - odd * inverse;
  m_inverse = inverse;
  for (std::size_t first = 0; first < addresses.size();) {
    std::size_t end = first + 1;
    while (end < addresses.size() && addresses[end] - addresses[end - 1] == stride) ++end;
    if (end - first >= kMinRun) {
      m_runs.push_back({addresses[first], end - first, m_size});
      m_size += end - first;
    }
    first = end;
  }
  if (!m_runs.empty()) MakeBuckets(stride);
}

void CRecordRuns::MakeBuckets(std::uintptr_t stride) {
  // Buckets no longer than the shortest run, and no more of them than
  // twice the addresses in runs (beyond that the runs are searched).
  std::size_t shortest = m_runs.front().m_count;
  for (const CRun& run : m_runs) shortest = std::min(shortest, run.m_count);
  m_bucketShift = static_cast<unsigned>(std::bit_width(shortest * stride) - 1);
  const CRun& last = m_runs.back();
  const std::uint64_t span = last.m_first + last.m_count * stride - m_runs.front().m_first;
  const std::uint64_t buckets = (span >> m_bucketShift) + 1;
  if (buckets > 2 * m_size || m_runs.size() > 0xFFFFFFFFu) return;
  m_buckets.resize(static_cast<std::size_t>(buckets));
  std::size_t run = 0;
  for (std::size_t bucket = 0; bucket < m_buckets.size(); ++bucket) {
    const std::uint64_t end = m_runs.front().m_first + ((static_cast<std::uint64_t>(bucket) + 1) << m_bucketShift);
    while (run + 1 < m_runs.size() && m_runs[run + 1].m_first < end) ++run;
    m_buckets[bucket] = static_cast<std::uint32_t>(run);
  }
}
