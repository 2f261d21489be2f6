// byte_sink.h - where written bytes go: a file being replaced or, in tests
// and for text kept in memory, a string.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace brimlo::io {

/// A sink with a buffer takes bytes that fit into it inline; the rest, and
/// every byte of a sink without one, go to spill().
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  void append(std::string_view bytes) {
    if (bytes.size() < room_left()) {
      std::memcpy(at_, bytes.data(), bytes.size());
      at_ += bytes.size();
    } else {
      spill(bytes);
    }
  }
  /// Where `size` bytes may be written at once, or null when the buffer lacks
  /// the room (then append them); wrote() then takes the bytes written there.
  char* room(std::size_t size) { return size < room_left() ? at_ : nullptr; }
  void wrote(std::size_t size) { at_ += size; }

 protected:
  /// Takes bytes that do not fit into the buffer.
  virtual void spill(std::string_view bytes) = 0;
  std::size_t room_left() const { return static_cast<std::size_t>(end_ - at_); }
  char* at_ = nullptr;   ///< the buffer's free part, up to end_
  char* end_ = nullptr;
};

class StringSink : public ByteSink {
 public:
  std::string text;

 private:
  void spill(std::string_view bytes) override { text.append(bytes); }
};

/// Bytes kept in a buffer of its own that grows as needed; clear() keeps its room.
class BufferSink : public ByteSink {
 public:
  std::string_view bytes() const { return {buffer_.get(), static_cast<std::size_t>(at_ - buffer_.get())}; }
  void clear() { at_ = buffer_.get(); }

 private:
  void spill(std::string_view bytes) override {
    std::size_t used = static_cast<std::size_t>(at_ - buffer_.get());
    std::size_t size = static_cast<std::size_t>(end_ - buffer_.get());
    std::size_t want = std::max({size * 2, used + bytes.size() + 1, std::size_t{1} << 16});
    std::unique_ptr<char[]> grown(new char[want]);
    if (used) std::memcpy(grown.get(), buffer_.get(), used);
    buffer_ = std::move(grown);
    at_ = buffer_.get() + used;
    end_ = buffer_.get() + want;
    std::memcpy(at_, bytes.data(), bytes.size());
    at_ += bytes.size();
  }
  std::unique_ptr<char[]> buffer_;
};

}  // namespace brimlo::io
