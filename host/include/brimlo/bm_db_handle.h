// bm_db_handle.h - the 64-bit handle that names an object inside one drawing.
#pragma once

#include <cstdint>

class BmDbHandle {
 public:
  constexpr BmDbHandle() = default;
  constexpr explicit BmDbHandle(std::uint64_t value) : value_(value) {}
  constexpr std::uint64_t value() const { return value_; }
  constexpr bool isNull() const { return value_ == 0; }
  friend constexpr bool operator==(BmDbHandle a, BmDbHandle b) { return a.value_ == b.value_; }
  friend constexpr bool operator!=(BmDbHandle a, BmDbHandle b) { return a.value_ != b.value_; }

 private:
  std::uint64_t value_ = 0;
};
