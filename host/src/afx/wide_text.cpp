// wide_text.cpp - WideText's writes: growing onto the heap, taking a buffer
// of its own from a shared one, and replacing.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <string>

#include "brimlo/afx_wide_text.h"

namespace brimlo::afx {

void WideText::SetSize(std::size_t n) {
  if (!OnHeap()) {
    SetInPlaceSize(n);
    return;
  }
  SetWord(sizeof(wchar_t*), n);
  HeapData()[n] = L'\0';
}

void WideText::Reserve(std::size_t n, std::size_t keep) {
  const bool shared = Shared();
  if (n <= Capacity() && !shared) return;
  if (n >= std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
  // A text leaving its place gets what it needs (most are written once);
  // on the heap it doubles, so that appending a character at a time copies
  // the text a constant number of times on average. A shared text that
  // still fits takes a buffer of its own as large.
  std::size_t capacity = n;
  if (OnHeap())
    capacity = n <= Capacity() ? Capacity()
                               : std::min<std::size_t>(std::max(n, 2 * Capacity()),
                                                       std::numeric_limits<std::uint32_t>::max() - 1);
  void* block = ::operator new(sizeof(Holders) + (capacity + 1) * sizeof(wchar_t));
  new (block) Holders{{1}, 0};
  auto* buffer = reinterpret_cast<wchar_t*>(static_cast<char*>(block) + sizeof(Holders));
  std::copy_n(c_str(), keep, buffer);
  Release();
  std::memcpy(slots_, &buffer, sizeof buffer);
  SetWord(sizeof(wchar_t*) + sizeof(std::uint32_t), capacity);
  slots_[kInPlace] = kHeapMark;
  SetSize(keep);
}

void WideText::resize(std::size_t n) {
  const std::size_t old = size();
  Reserve(n, old);
  if (n > old) std::fill(data() + old, data() + n, L'\0');
  SetSize(n);
}

void WideText::replace(std::size_t at, std::size_t count, std::wstring_view text) {
  const wchar_t* own = c_str();
  const std::size_t old = size();
  if (text.data() && text.data() + text.size() > own && text.data() < own + old) {
    // A piece of this text: copied first, as growing may move it.
    const std::wstring copy(text);
    replace(at, count, copy);
    return;
  }
  const std::size_t n = old - count + text.size();
  Reserve(n, old);
  wchar_t* p = data();
  // The tail moves to its place: from its end when it moves right.
  if (text.size() > count)
    std::copy_backward(p + at + count, p + old, p + n);
  else
    std::copy(p + at + count, p + old, p + at + text.size());
  std::copy(text.begin(), text.end(), p + at);
  SetSize(n);
}

}  // namespace brimlo::afx
