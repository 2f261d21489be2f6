// bm_db_pointer_list.h - a list of pointers that keeps its first few inside
// the object that owns it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace brimlo::db {

/// The pointers of a short list, held in place up to kInPlace and on the heap
/// beyond: a block reference's attributes are read by every walk over the
/// drawing, and in place they cost no cache line of their own. The order is
/// the order of push_back.
template <class T, std::size_t kInPlace>
class PointerList {
  static_assert(kInPlace > 0);

 public:
  PointerList() = default;
  PointerList(const PointerList& other) { append(other); }
  PointerList& operator=(const PointerList& other) {
    if (this != &other) {
      size_ = 0;
      append(other);
    }
    return *this;
  }
  ~PointerList() {
    if (on_heap()) delete[] heap_;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T** begin() { return data(); }
  T** end() { return data() + size_; }
  T* const* begin() const { return data(); }
  T* const* end() const { return data() + size_; }

  void push_back(T* pointer) {
    if (size_ == capacity_) reserve(std::max<std::size_t>(2 * capacity_, 2 * kInPlace));
    data()[size_++] = pointer;
  }

 private:
  bool on_heap() const { return capacity_ > kInPlace; }
  T** data() { return on_heap() ? heap_ : in_place_; }
  T* const* data() const { return on_heap() ? heap_ : in_place_; }
  void append(const PointerList& other) {
    if (size_ + other.size_ > capacity_) reserve(size_ + other.size_);
    std::copy(other.begin(), other.end(), data() + size_);
    size_ += other.size_;
  }
  void reserve(std::size_t capacity) {
    T** bigger = new T*[capacity];
    std::copy(begin(), end(), bigger);
    if (on_heap()) delete[] heap_;
    heap_ = bigger;
    capacity_ = static_cast<std::uint32_t>(capacity);
  }

  union {
    T* in_place_[kInPlace] = {};
    T** heap_;
  };
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = kInPlace;
};

}  // namespace brimlo::db
