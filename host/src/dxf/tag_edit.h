// tag_edit.h - an object's tags, editable in place: modelled values are
// replaced where they stand, missing ones inserted where the format puts them.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/tag_writer.h"

namespace brimlo::dxf {

struct OutTag {
  int code;
  std::string_view value;
};

/// Tags as DXF text in that line style.
std::string text_of(const std::vector<OutTag>& tags, const LineStyle& style);

class TagEdit {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  TagEdit() = default;
  /// Reads the tags of an object's text (its "0" pair first).
  explicit TagEdit(std::string_view object_text);
  /// Reads another object's text, reusing this edit's storage. Pairs written
  /// in that line style are kept as spans of the text, so that write() copies
  /// them as they stand; the others are held as values to be written anew.
  void read(std::string_view object_text, const LineStyle& style);
  /// Reads an entity's text wholly in that line style only as far as its
  /// common values stand, when they all stand in its entity subclass: the
  /// rest is kept as the text's tail, which write() copies as it stands. Any
  /// other text is read whole. The patches of common values and of the
  /// identity part see the same tags either way, up to the tail.
  void read_common(std::string_view styled_text, const LineStyle& style);
  /// Writes the tags: runs of kept pairs as their bytes, the others formatted.
  /// The bytes are those of writing every tag in the line style read with.
  void write(TagWriter& out) const;

  /// Values that point into the text read() must be those read() gave: write()
  /// copies each such value's own pair.
  std::vector<OutTag>& tags() {
    maybe_ = kAnyCode;
    return tags_;
  }
  const std::vector<OutTag>& tags() const { return tags_; }
  std::string_view own(std::string text);

  /// Tags of a subclass: after its 100 marker up to the next marker or the
  /// extended data. An empty name, or a name the object lacks while it has no
  /// markers at all, gives the whole body.
  std::pair<std::size_t, std::size_t> range(std::string_view subclass) const;
  std::size_t xdata_start() const;
  /// Replaces the first value of code in the range, or inserts it after the
  /// last tag of one of the codes in `after` (else at the range's end).
  void set(std::string_view subclass, int code, std::string value, std::initializer_list<int> after);
  /// As set, with a value that outlives the edit's tags (it is not copied).
  void set_view(std::string_view subclass, int code, std::string_view value, std::initializer_list<int> after);
  void remove(std::string_view subclass, int code);
  /// An entity's common value, set or removed where its text holds it (see
  /// common_value_subclass); a value it lacks goes after the last tag of one
  /// of the codes in `after` in its entity subclass. The layer stays.
  void set_common(int code, std::string_view value, std::initializer_list<int> after);
  void remove_common(int code);
  /// Replaces every value of code in the range by the list, at the place of the first.
  void replace_all(std::string_view subclass, int code, const std::vector<std::string>& values,
                   std::initializer_list<int> after);
  /// Sets the handle (5, or 105) and the owner (330) of the identity part.
  void set_identity(int handle_code, const std::string& handle, const std::string& owner);
  /// Drops the extended data, which the caller then writes anew.
  void drop_xdata();
  /// Drops application groups (102 {...}) such as reactors.
  void drop_app_groups();
  bool has_subclasses() const;
  std::string text(const LineStyle& style) const { return text_of(tags_, style) + std::string(tail_); }

 private:
  /// Forgets the object before: reading that text, whose tags may hold the codes of `maybe`.
  void start(std::string_view text, const LineStyle& style, std::uint8_t maybe);
  /// After read_common() read in part: the entity subclass's marker, and the
  /// first tag of a code (in the identity part, else in the entity subclass; npos when none).
  std::size_t entity_marker() const {
    std::size_t marker = 1;
    while (tags_[marker].code != 100) ++marker;
    return marker;
  }
  std::size_t common_at(int code) const {
    if (!(maybe_ & code_bit(code))) return npos;
    for (std::size_t i = 1; i < tags_.size(); ++i)
      if (tags_[i].code == code) return i;
    return npos;
  }
  /// The bit of maybe_ of a common code the writer patches; kOtherCodes for any other code.
  static std::uint8_t code_bit(int code) {
    auto at = static_cast<std::size_t>(code);
    return code >= 0 && at < kCodeBits.size() ? kCodeBits[at] : kOtherCodes;
  }
  static constexpr std::uint8_t kOtherCodes = 128, kAnyCode = 255;
  static constexpr std::array<std::uint8_t, 441> kCodeBits = [] {
    std::array<std::uint8_t, 441> bits{};
    bits.fill(kOtherCodes);
    int bit = 1;
    for (int code : {6, 8, 62, 370, 420, 430, 440}) {
      bits[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(bit);
      bit <<= 1;
    }
    return bits;
  }();

  std::vector<OutTag> tags_;
  std::deque<std::string> owned_;
  std::size_t owned_used_ = 0;  ///< owned_ slots in use; the rest are reused
  std::string_view source_;     ///< the text read(); empty when nothing is kept
  std::string_view tail_;       ///< the text's pairs after the tags, written as they stand
  bool common_read_ = false;     ///< read_common() read the identity part and the entity subclass only
  std::uint8_t maybe_ = kAnyCode;  ///< bits of the codes the tags may hold (all but those not read)
  LineStyle style_;
};

}  // namespace brimlo::dxf
