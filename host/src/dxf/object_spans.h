// object_spans.h - the first stage of reading: the file's text as a row of
// object spans. Each "0" pair starts an object, whose span runs up to the next
// "0" pair; its tags are read once, here, and the offsets are 64-bit, so that
// files past 4 GiB read like small ones. On large texts two threads read the
// tags ahead, each its own regions of the text in turn, a few regions in
// front of the one current.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "brimlo/brim_status.h"
#include "db/line_style.h"
#include "dxf/object_types.h"
#include "dxf/tag_view.h"
#include "dxf/tokenizer.h"

namespace brimlo::dxf {

/// What stopped the reading: a status, the line it names (0 when none) and why.
struct Fault {
  Brim::ErrorStatus status = Brim::eOk;
  std::size_t line = 0;
  std::string detail;
};

/// What the threads reading ahead work out of an object's tags before the reader needs it.
struct Preread {
  TagView view;         ///< its tags split
  CommonPlaces places;  ///< where its common entity values stand in the body
  ObjectMaker maker;    ///< how it is made
};

struct ObjectSpan {
  std::string_view type;         ///< the value of its "0" pair
  std::uint64_t offset = 0;      ///< where its "0" pair starts in the text
  std::string_view text;         ///< from its "0" pair up to the next one
  std::span<const RawTag> tags;  ///< its pairs after the "0" pair, until the next advance
  const Preread* pre = nullptr;  ///< when read ahead (else null)
  bool styled = false;           ///< every pair reads back as the line style writes it
};

class SpanCursor {
 public:
  /// With read_ahead, two threads read the objects' tags after start(), by
  /// regions of the text; the
  /// objects, their faults and the lines named stay those of reading in turn.
  explicit SpanCursor(std::string_view text, db::LineStyle style = {}, bool read_ahead = false);
  ~SpanCursor();
  /// A copy reads on by itself from where the original stands (no thread).
  SpanCursor(const SpanCursor& other);
  SpanCursor& operator=(const SpanCursor&) = delete;

  /// Reads up to the first "0" pair, which must open a section; the comments
  /// (999) before it are the prefix. False, with the fault set, when the text
  /// does not start so.
  bool start();
  std::string_view prefix() const { return text_.substr(0, prefix_end_); }

  /// Makes the next object the current one, reading its tags; false on a
  /// fault, or when the text ended after the current object (eTruncatedFile).
  bool advance();
  const ObjectSpan& current() const { return current_; }
  /// Whether the text is the current object's span, wholly in the line style.
  bool styled(std::string_view text) const {
    return current_.styled && text.data() == current_.text.data() && text.size() == current_.text.size();
  }
  /// The type of the next object, read without its tags; "" when the text ends before one.
  std::string_view next_type() const { return has_next_ ? next_.value : std::string_view(); }
  bool has_next() const { return has_next_; }
  /// Where the next object starts (the end of the text when none).
  std::uint64_t next_offset() const { return has_next_ ? next_.offset : text_.size(); }

  std::string_view text() const { return text_; }
  /// The line of an offset of the text, for faults of whole objects.
  std::size_t line_of(std::uint64_t offset) const;
  /// The line the tokenizer stands at.
  std::size_t line() const { return tok_.line(); }

  const Fault& fault() const { return fault_; }
  /// Records the first fault only; the others follow from it.
  void fail(Brim::ErrorStatus status, std::size_t line, std::string detail);
  /// A fault of the current object as a whole: the line of its "0" pair.
  void fail_object(Brim::ErrorStatus status, std::string detail) {
    fail(status, line_of(current_.offset), std::move(detail));
  }

 private:
  class Ahead;
  bool advance_ahead();

  std::string_view text_;
  Tokenizer tok_;
  db::LineStyle style_;
  std::size_t prefix_end_ = 0;
  ObjectSpan current_;
  std::vector<RawTag> tags_;  ///< the current object's tags, when read here
  RawTag next_;
  bool next_styled_ = false;  ///< next_'s code line is as the style writes it
  bool has_next_ = false;
  Fault fault_;
  bool read_ahead_ = false;
  std::unique_ptr<Ahead> ahead_;
};

}  // namespace brimlo::dxf
