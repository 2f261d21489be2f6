// file_text.h - the text of a file as read: a block that was not zero-filled
// before the file's bytes went into it, or a string of the caller's own.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brimlo::io {

class FileText {
 public:
  FileText() = default;
  /// Text that did not come from read_file_text (nothing known of its NULs).
  FileText(std::string text) : string_(std::move(text)) {}  // NOLINT(google-explicit-constructor)
  /// The first size bytes of a block, in which a file's first NUL stands at
  /// first_nul (npos: nowhere).
  FileText(std::unique_ptr<char[]> block, std::size_t size, std::size_t first_nul)
      : block_(size ? std::move(block) : nullptr), size_(size), first_nul_(first_nul) {}

  const char* data() const { return (block_ ? block_.get() : string_.data()) + begin_; }
  std::size_t size() const { return block_ ? size_ : string_.size() - begin_; }
  bool empty() const { return size() == 0; }
  std::string_view view() const { return {data(), size()}; }

  /// Leaves out the first n bytes (a byte-order mark) without moving the rest.
  void drop_front(std::size_t n) {
    assert(n <= size() && (!first_nul_ || *first_nul_ >= n));
    begin_ += n;
    if (block_) size_ -= n;
    if (first_nul_ && *first_nul_ != std::string_view::npos) *first_nul_ -= n;
  }
  /// Where the first NUL byte stands (npos: nowhere), when reading the file
  /// looked for it as it went; unknown for other text.
  std::optional<std::size_t> first_nul() const { return first_nul_; }

  /// The text as a string of its own, to be changed in place: a block is
  /// copied into one once, and freed.
  std::string& as_string() {
    if (block_) {
      string_.assign(data(), size());
      block_.reset();
      size_ = 0;
    } else {
      string_.erase(0, begin_);
    }
    begin_ = 0;
    first_nul_.reset();
    return string_;
  }

 private:
  std::unique_ptr<char[]> block_;
  std::string string_;
  std::size_t begin_ = 0, size_ = 0;
  std::optional<std::size_t> first_nul_;
};

}  // namespace brimlo::io
