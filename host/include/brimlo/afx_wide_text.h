// afx_wide_text.h - the storage of CString: a wide text that holds up to
// seven characters in place and longer ones on the heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace brimlo::afx {

/// Thirty-two bytes, as a library wide string takes, but seven characters
/// and the terminator fit in place instead of three: most layer, linetype
/// and style names of a drawing then need no allocation of their own, and
/// reading one reads the record that holds it.
///
/// In place, the last character slot holds 7 less the length, so that it is
/// the terminator when all seven are used; on the heap it holds -1 and the
/// first sixteen bytes hold the buffer, the length and the capacity. The
/// text always ends with a NUL. Writes take views that may point into the
/// text itself.
class WideText {
 public:
  static constexpr std::size_t kInPlace = 7;

  WideText() noexcept { SetInPlaceSize(0); }
  explicit WideText(std::wstring_view text) : WideText() { assign(text); }
  WideText(const WideText& other) : WideText() { assign(other.view()); }
  WideText(WideText&& other) noexcept {
    std::memcpy(slots_, other.slots_, sizeof slots_);
    other.SetInPlaceSize(0);
  }
  ~WideText() { Release(); }
  WideText& operator=(const WideText& other) {
    if (this != &other) assign(other.view());
    return *this;
  }
  WideText& operator=(WideText&& other) noexcept {
    if (this != &other) {
      Release();
      std::memcpy(slots_, other.slots_, sizeof slots_);
      other.SetInPlaceSize(0);
    }
    return *this;
  }

  std::size_t size() const { return OnHeap() ? HeapSize() : kInPlace - static_cast<std::size_t>(slots_[kInPlace]); }
  bool empty() const { return size() == 0; }
  const wchar_t* c_str() const { return OnHeap() ? HeapData() : slots_; }
  wchar_t* data() { return OnHeap() ? HeapData() : slots_; }
  std::wstring_view view() const { return {c_str(), size()}; }
  operator std::wstring_view() const { return view(); }
  wchar_t* begin() { return data(); }
  wchar_t* end() { return data() + size(); }
  wchar_t& operator[](std::size_t at) { return data()[at]; }
  wchar_t operator[](std::size_t at) const { return c_str()[at]; }

  /// Empties the text; a heap buffer is kept for the next write.
  void clear() { SetSize(0); }
  void assign(std::wstring_view text) { replace(0, size(), text); }
  void append(std::wstring_view text) { replace(size(), 0, text); }
  /// The length becomes n; new characters are NUL.
  void resize(std::size_t n);
  /// Replaces count characters from at (both within the text) by text.
  void replace(std::size_t at, std::size_t count, std::wstring_view text);

 private:
  bool OnHeap() const { return slots_[kInPlace] == kHeapMark; }
  wchar_t* HeapData() const {
    wchar_t* p;
    std::memcpy(&p, slots_, sizeof p);
    return p;
  }
  std::size_t HeapSize() const { return Word(sizeof(wchar_t*)); }
  std::size_t HeapCapacity() const { return Word(sizeof(wchar_t*) + sizeof(std::uint32_t)); }
  std::size_t Word(std::size_t offset) const {
    std::uint32_t w;
    std::memcpy(&w, reinterpret_cast<const char*>(slots_) + offset, sizeof w);
    return w;
  }
  void SetWord(std::size_t offset, std::size_t value) {
    const auto w = static_cast<std::uint32_t>(value);
    std::memcpy(reinterpret_cast<char*>(slots_) + offset, &w, sizeof w);
  }
  void SetInPlaceSize(std::size_t n) {
    slots_[n] = L'\0';
    slots_[kInPlace] = static_cast<wchar_t>(kInPlace - n);
  }
  /// Sets the length within the capacity and writes the terminator.
  void SetSize(std::size_t n);
  std::size_t Capacity() const { return OnHeap() ? HeapCapacity() : kInPlace; }
  /// Makes room for n characters, keeping the first keep of the text.
  void Reserve(std::size_t n, std::size_t keep);
  void Release() {
    if (OnHeap()) ::operator delete(HeapData());
  }

  static constexpr wchar_t kHeapMark = static_cast<wchar_t>(-1);
  wchar_t slots_[kInPlace + 1];
};

static_assert(sizeof(WideText) == 32);

}  // namespace brimlo::afx
