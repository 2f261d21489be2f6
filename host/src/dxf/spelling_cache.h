// spelling_cache.h - what a name resolved to, by the name's own bytes as the
// file spells it, so that an entity's name is looked up without converting
// it. One open-addressed array whose slots hold the hash, the record and the
// first bytes of the spelling, so that a hit costs one cache line even when
// the drawing has many thousands of names.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace brimlo::dxf {

template <class T>
class SpellingCache {
 public:
  /// The slot of that spelling: found (value set, possibly null) or newly
  /// made (fresh true, value null). The spelling's bytes must outlive the cache.
  T*& find_or_add(std::string_view spelling, bool& fresh) {
    if ((used_ + 1) * 2 > slots_.size()) grow();
    std::uint64_t h = hash(spelling);
    std::size_t mask = slots_.size() - 1;
    for (std::size_t at = (h >> 1) & mask;; at = (at + 1) & mask) {
      Slot& s = slots_[at];
      if (s.hash == 0) {
        s.hash = h;
        s.data = spelling.data();
        s.size = static_cast<std::uint32_t>(spelling.size());
        std::memcpy(s.head, spelling.data(), std::min(spelling.size(), sizeof s.head));
        ++used_;
        fresh = true;
        return s.value;
      }
      if (s.hash == h && same(s, spelling)) {
        fresh = false;
        return s.value;
      }
    }
  }

 private:
  struct Slot {
    std::uint64_t hash = 0;  ///< 0: empty
    const char* data = nullptr;
    T* value = nullptr;
    std::uint32_t size = 0;
    char head[12] = {};  ///< short spellings compare here, not in the text
  };

  static bool same(const Slot& s, std::string_view spelling) {
    if (s.size != spelling.size()) return false;
    if (s.size > sizeof s.head) return std::memcmp(s.data, spelling.data(), s.size) == 0;
    // Names are short: a loop costs less than a call.
    for (std::size_t i = 0; i < s.size; ++i)
      if (s.head[i] != spelling[i]) return false;
    return true;
  }

  /// Eight bytes at a time, never 0 (its low bit is set; slots use the others).
  static std::uint64_t hash(std::string_view bytes) {
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = bytes.size() * kMul;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
      std::uint64_t chunk;
      std::memcpy(&chunk, bytes.data() + i, 8);
      h = (h ^ chunk) * kMul;
      h ^= h >> 29;
    }
    if (i < bytes.size()) {
      std::uint64_t chunk = 0;
      std::memcpy(&chunk, bytes.data() + i, bytes.size() - i);
      h = (h ^ chunk) * kMul;
    }
    h ^= h >> 32;
    return h | 1;
  }

  void grow() {
    std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
    old.swap(slots_);
    std::size_t mask = slots_.size() - 1;
    for (const Slot& s : old) {
      if (s.hash == 0) continue;
      std::size_t at = (s.hash >> 1) & mask;
      while (slots_[at].hash != 0) at = (at + 1) & mask;
      slots_[at] = s;
    }
  }

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

}  // namespace brimlo::dxf
