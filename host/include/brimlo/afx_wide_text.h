// afx_wide_text.h - the storage of CString: a wide text that holds up to
// seven characters in place and longer ones on the heap, shared by copies.
#pragma once

#include <atomic>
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
///
/// A copy of a heap text shares its buffer, which counts its holders, until
/// either writes: a name copied to every record of a drawing (a linetype, a
/// plot style) is then kept once. Every write, and every access that can
/// write (data, begin, end, the writable operator[]), first gives a shared
/// text a buffer of its own; what such an access handed out stays valid
/// until the text is next copied, assigned or written through its members.
class WideText {
 public:
  static constexpr std::size_t kInPlace = 7;

  WideText() noexcept { SetInPlaceSize(0); }
  explicit WideText(std::wstring_view text) : WideText() { assign(text); }
  WideText(const WideText& other) noexcept {
    other.Hold();
    std::memcpy(slots_, other.slots_, sizeof slots_);
  }
  WideText(WideText&& other) noexcept {
    std::memcpy(slots_, other.slots_, sizeof slots_);
    other.SetInPlaceSize(0);
  }
  ~WideText() { Release(); }
  WideText& operator=(const WideText& other) {
    if (this == &other) return *this;
    // A buffer of its own takes a short text in place of allocating later.
    if (!other.OnHeap() && OnHeap() && !Shared()) {
      assign(other.view());
      return *this;
    }
    other.Hold();
    Release();
    std::memcpy(slots_, other.slots_, sizeof slots_);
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
  wchar_t* data() {
    if (!OnHeap()) return slots_;
    if (Shared()) Reserve(size(), size());
    return HeapData();
  }
  std::wstring_view view() const { return {c_str(), size()}; }
  operator std::wstring_view() const { return view(); }
  wchar_t* begin() { return data(); }
  wchar_t* end() { return data() + size(); }
  wchar_t& operator[](std::size_t at) { return data()[at]; }
  wchar_t operator[](std::size_t at) const { return c_str()[at]; }

  /// Empties the text; a heap buffer of its own is kept for the next write.
  void clear() {
    if (Shared()) {
      Release();
      SetInPlaceSize(0);
      return;
    }
    SetSize(0);
  }
  void assign(std::wstring_view text) { replace(0, size(), text); }
  void append(std::wstring_view text) { replace(size(), 0, text); }
  /// The length becomes n; new characters are NUL.
  void resize(std::size_t n);
  /// Replaces count characters from at (both within the text) by text.
  void replace(std::size_t at, std::size_t count, std::wstring_view text);

 private:
  /// What precedes a heap buffer: how many texts hold it.
  struct Holders {
    std::atomic<std::uint32_t> count;
    std::uint32_t unused;
  };
  static_assert(sizeof(Holders) % alignof(wchar_t) == 0);

  bool OnHeap() const { return slots_[kInPlace] == kHeapMark; }
  Holders& HoldersOf() const {
    return *reinterpret_cast<Holders*>(reinterpret_cast<char*>(HeapData()) - sizeof(Holders));
  }
  /// Whether a heap buffer has other holders; false in place.
  bool Shared() const { return OnHeap() && HoldersOf().count.load(std::memory_order_acquire) != 1; }
  void Hold() const {
    if (OnHeap()) HoldersOf().count.fetch_add(1, std::memory_order_relaxed);
  }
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
  /// Lets go of a heap buffer: the last holder frees it.
  void Release() {
    if (!OnHeap()) return;
    std::atomic<std::uint32_t>& count = HoldersOf().count;
    if (count.load(std::memory_order_acquire) == 1 || count.fetch_sub(1, std::memory_order_acq_rel) == 1)
      ::operator delete(&HoldersOf());
  }

  static constexpr wchar_t kHeapMark = static_cast<wchar_t>(-1);
  wchar_t slots_[kInPlace + 1];
};

static_assert(sizeof(WideText) == 32);

}  // namespace brimlo::afx
