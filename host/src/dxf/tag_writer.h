// tag_writer.h - writes DXF pairs in the drawing's own line style.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "db/line_style.h"
#include "support/byte_sink.h"

namespace brimlo::dxf {

using io::ByteSink;
using io::StringSink;

using db::LineStyle;

/// The code lines of the codes files use, in one line style: pairs are
/// written, and a file's lines told written as the style writes them, at the
/// speed of reading.
struct CodeLines {
  static constexpr int kCount = 1072;  ///< 0 up to the last extended data code
  struct Line {
    char bytes[8];       ///< the line, its line end included, then zeros
    std::uint64_t mask;  ///< of the line's bytes, read as a word
    std::uint8_t size;
  };
  Line lines[kCount];

  static const CodeLines& of(const LineStyle& style);
  /// Whether a code line, its line end included, is the one of that code in
  /// the table; `readable` bytes from the line's start may be read.
  bool holds(std::string_view line, std::size_t readable, int code) const {
    if (code < 0 || code >= kCount || readable < 8) return false;
    const Line& want = lines[code];
    // Eight bytes at once: the line's own, masked to its size.
    std::uint64_t have, bytes;
    std::memcpy(&have, line.data(), 8);
    std::memcpy(&bytes, want.bytes, 8);
    return line.size() == want.size && ((have ^ bytes) & want.mask) == 0;
  }
};
/// Indexed by padded * 2 + crlf.
extern const CodeLines kCodeLines[4];
inline const CodeLines& CodeLines::of(const LineStyle& style) {
  return kCodeLines[(style.padded ? 2 : 0) + (style.crlf ? 1 : 0)];
}

class TagWriter {
 public:
  TagWriter(ByteSink& sink, LineStyle style) : sink_(&sink), style_(style) {}
  /// Writes on into another sink.
  void retarget(ByteSink& sink) { sink_ = &sink; }
  void tag(int code, std::string_view value) {
    if (char* to = sink_->room(value.size() + 16)) sink_->wrote(put_pair(to, code, value, style_));
    else spill_tag(code, value);
  }
  /// Puts the pair as the style writes it at `to`, which has room for its
  /// value and 16 bytes more; returns its size.
  static std::size_t put_pair(char* to, int code, std::string_view value, const LineStyle& style) {
    std::size_t n;
    if (const CodeLines::Line* head = listed(code, style)) {
      std::memcpy(to, head->bytes, sizeof head->bytes);
      n = head->size;
    } else {
      char buf[16];
      std::string_view line = code_line(code, style, buf);
      std::memcpy(to, line.data(), line.size());
      n = line.size();
    }
    std::memcpy(to + n, value.data(), value.size());
    n += value.size();
    to[n++] = style.crlf ? '\r' : '\n';
    if (style.crlf) to[n++] = '\n';
    return n;
  }
  /// The code line of a pair in that style, its line end included (into buf).
  static std::string_view code_line(int code, const LineStyle& style, char (&buf)[16]);
  static std::string_view line_end(const LineStyle& style) { return style.crlf ? "\r\n" : "\n"; }
  /// The size of that code line, its line end included.
  static std::size_t code_line_size(int code, const LineStyle& style) {
    if (const CodeLines::Line* line = listed(code, style)) return line->size;
    std::size_t n = code < 0 ? 2 : 1;
    for (unsigned v = code < 0 ? 0u - static_cast<unsigned>(code) : static_cast<unsigned>(code); v >= 10; v /= 10) ++n;
    return (style.padded && n < 3 ? 3 : n) + (style.crlf ? 2 : 1);
  }
  /// Whether a code line, its line end included, is the one the style writes
  /// for that code; `readable` bytes from the line's start may be read.
  static bool is_code_line(std::string_view line, std::size_t readable, int code, const LineStyle& style) {
    if (CodeLines::of(style).holds(line, readable, code)) return true;
    if (code >= 0 && code < CodeLines::kCount && readable >= 8) return false;
    char buf[16];
    return line == code_line(code, style, buf);
  }
  void raw(std::string_view bytes) { sink_->append(bytes); }
  const LineStyle& style() const { return style_; }

 private:
  /// A pair the sink's buffer lacks the room for.
  void spill_tag(int code, std::string_view value);
  /// The code line of a code of the table; null for the others.
  static const CodeLines::Line* listed(int code, const LineStyle& style) {
    if (code < 0 || code >= CodeLines::kCount) return nullptr;
    return &CodeLines::of(style).lines[code];
  }

  ByteSink* sink_;
  LineStyle style_;
  std::string line_;
};

}  // namespace brimlo::dxf
