// tag_edit.cpp - editing an object's tags in place.
#include "dxf/tag_edit.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>

#include "dxf/tag_view.h"

namespace brimlo::dxf {

namespace {
// After the last tag of the first code of `after` that the range holds; else the range's end.
std::size_t insertion_point(const std::vector<OutTag>& tags, std::size_t b, std::size_t e,
                            std::initializer_list<int> after) {
  for (int a : after)
    for (std::size_t i = e; i > b; --i)
      if (tags[i - 1].code == a) return i;
  return e;
}
}  // namespace

TagEdit::TagEdit(std::string_view text) {
  Tokenizer tok(text);
  RawTag tag;
  while (!tok.at_end() && tok.next(tag) == Brim::eOk) tags_.push_back({tag.code, tag.value});
}

namespace {

/// The pair at `at` when both its lines are written as the style writes them
/// (so that it reads as the tokenizer reads it); false for any other pair.
bool read_styled_pair(std::string_view text, std::size_t& at, const LineStyle& style, OutTag& tag) {
  const char* p = text.data() + at;
  const char* end = text.data() + text.size();
  std::size_t spaces = 0, digits = 0;
  while (p + spaces < end && p[spaces] == ' ') ++spaces;
  bool negative = p + spaces < end && p[spaces] == '-';
  const char* d = p + spaces + (negative ? 1 : 0);
  int code = 0;
  while (d + digits < end && digits < 6 && d[digits] >= '0' && d[digits] <= '9') code = code * 10 + (d[digits++] - '0');
  std::size_t width = digits + (negative ? 1 : 0);
  if (digits == 0 || (d[0] == '0' && (digits > 1 || negative))) return false;
  if (spaces != (style.padded && width < 3 ? 3 - width : 0)) return false;
  const char* value = d + digits + (style.crlf ? 2 : 1);
  if (value > end || value[-1] != '\n' || (style.crlf && value[-2] != '\r')) return false;
  // Most values are short: a plain loop finds their end sooner than memchr.
  const char* nl = value;
  while (nl < end && nl < value + 16 && *nl != '\n') ++nl;
  if (nl == end) return false;
  if (*nl != '\n') nl = static_cast<const char*>(std::memchr(nl, '\n', static_cast<std::size_t>(end - nl)));
  if (!nl) return false;
  const char* value_end = style.crlf ? nl - 1 : nl;
  if (value_end < value || (style.crlf ? *value_end != '\r' : value_end > value && value_end[-1] == '\r')) return false;
  if (static_cast<std::size_t>(value_end - value) > kMaxLineLength) return false;
  tag = {negative ? -code : code, std::string_view(value, static_cast<std::size_t>(value_end - value))};
  at = static_cast<std::size_t>(nl + 1 - text.data());
  return true;
}

}  // namespace

void TagEdit::start(std::string_view text, const LineStyle& style, std::uint8_t maybe) {
  tags_.clear();
  owned_used_ = 0;
  source_ = text;
  tail_ = {};
  common_read_ = false;
  maybe_ = maybe;
  style_ = style;
}

void TagEdit::read(std::string_view text, const LineStyle& style) {
  start(text, style, kAnyCode);
  std::size_t at = 0;
  OutTag styled;
  while (at < text.size()) {
    if (read_styled_pair(text, at, style, styled)) {
      tags_.push_back(styled);
      continue;
    }
    // Any other pair reads as the tokenizer reads it, and is held as a value to be written anew.
    Tokenizer tok(text.substr(at));
    RawTag tag;
    if (tok.next(tag) != Brim::eOk) break;
    tags_.push_back({tag.code, own(std::string(tag.value))});
    at += tok.position();
  }
}

namespace {

/// The line ends of a text in order, found eight bytes at a time: most
/// lines are short and their lengths vary, so that a search per line costs
/// more than the lines.
/// The high bit of each byte of a word that is a newline, and of no other.
std::uint64_t newlines_in(const char* p) {
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kNewlines = 0x0A0A0A0A0A0A0A0Aull;
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  std::uint64_t x = word ^ kNewlines;
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

class LineEnds {
 public:
  LineEnds(const char* text, const char* end) : word_(text), end_(end) {}
  /// Starts again at p.
  void restart(const char* p) {
    word_ = p;
    mask_ = 0;
  }
  /// The next '\n'; null past the last.
  const char* next() {
    while (mask_ == 0) {
      if (word_ == end_) return nullptr;
      at_ = word_;
      if (std::endian::native == std::endian::little && end_ - word_ >= 8) {
        mask_ = newlines_in(word_);
        word_ += 8;
      } else {
        for (int i = 0; i < 8 && word_ < end_; ++i, ++word_)
          if (*word_ == '\n') mask_ |= 0x80ull << (8 * i);
      }
    }
    const char* nl = at_ + (std::countr_zero(mask_) >> 3);
    mask_ &= mask_ - 1;
    return nl;
  }

 private:
  const char* word_;
  const char* end_;
  const char* at_ = nullptr;  ///< the bytes mask_ stands for
  std::uint64_t mask_ = 0;
};

/// The pairs of a text the reader found wholly in the line style: a code line
/// holds the code and the line end, a value line the value and the line end.
class StyledPairs {
 public:
  StyledPairs(std::string_view text, const LineStyle& style)
      : p_(text.data()), end_(text.data() + text.size()), ends_(text.data(), end_), padded_(style.padded),
        line_end_(style.crlf ? 2 : 1), short_pairs_(std::endian::native == std::endian::little && padded_ && !style.crlf) {}
  const char* at() const { return p_; }
  bool next(OutTag& tag) {
    // Padded lines with one-byte line ends, and a code below 1000 with a value
    // of at most seven bytes: the most common pair, read a word at a time.
    if (short_pairs_ && end_ - p_ >= 20 && p_[3] == '\n' && p_[0] != '-' && p_[1] != '-') {
      // A value of up to fifteen bytes: subclass markers are longer than seven.
      const char* value = p_ + 4;
      std::uint64_t ends = newlines_in(value);
      const char* word = value;
      if (!ends) ends = newlines_in(word += 8);
      if (ends) {
        const char* nl = word + (std::countr_zero(ends) >> 3);
        tag = {(p_[0] & 15) * 100 + (p_[1] & 15) * 10 + (p_[2] & 15),
               std::string_view(value, static_cast<std::size_t>(nl - value))};
        p_ = nl + 1;
        return true;
      }
    }
    ends_.restart(p_);
    const char* code_end = ends_.next();
    const char* value_end = code_end ? ends_.next() : nullptr;
    if (!value_end) return false;
    std::size_t code_size = static_cast<std::size_t>(code_end - p_) + 1 - line_end_;
    const char* value = code_end + 1;
    if (code_end - p_ + 1 < static_cast<std::ptrdiff_t>(line_end_) ||
        value_end - value + 1 < static_cast<std::ptrdiff_t>(line_end_))
      return false;
    int code = 0;
    if (padded_ && code_size == 3 && p_[0] != '-' && p_[1] != '-') {
      // Codes below 1000 fill three columns: blanks, then digits.
      code = (p_[0] & 15) * 100 + (p_[1] & 15) * 10 + (p_[2] & 15);
    } else {
      const char* c = p_;
      const char* e = p_ + code_size;
      while (c < e && *c == ' ') ++c;
      bool negative = c < e && *c == '-';
      if (negative) ++c;
      if (c == e) return false;
      for (; c < e; ++c) {
        if (static_cast<unsigned>(*c - '0') >= 10) return false;
        code = code * 10 + (*c - '0');
      }
      if (negative) code = -code;
    }
    tag = {code, std::string_view(value, static_cast<std::size_t>(value_end + 1 - line_end_ - value))};
    p_ = value_end + 1;
    return true;
  }

 private:
  const char* p_;
  const char* end_;
  LineEnds ends_;
  bool padded_;
  std::size_t line_end_;
  bool short_pairs_;
};

}  // namespace

void TagEdit::read_common(std::string_view text, const LineStyle& style) {
  start(text, style, kOtherCodes);
  // As common_places reads them: the first marker (or extended data) must open
  // the entity subclass, and the layer must stand in it; the next marker or
  // extended data then ends the tags the patches see.
  constexpr std::size_t kMost = 64;
  std::size_t n = 0;
  StyledPairs pairs(text, style);
  bool in_entity = false, layer = false, done = false;
  OutTag tag;
  while (n < kMost) {
    const char* at = pairs.at();
    if (!pairs.next(tag)) {
      done = at == text.data() + text.size() && in_entity && layer;
      break;
    }
    if (n == 0 || (tag.code != 100 && tag.code != 1001)) {
      layer = layer || (in_entity && tag.code == 8);
      maybe_ |= code_bit(tag.code);
      tags_.push_back(tag);
      ++n;
      continue;
    }
    if (in_entity && layer) {
      tail_ = text.substr(static_cast<std::size_t>(at - text.data()));
      done = true;
      break;
    }
    if (in_entity || tag.code != 100 || tag.value != names::kSubclassEntity) break;
    in_entity = true;
    tags_.push_back(tag);
    ++n;
  }
  if (!done) {
    // Any other text is read whole, as read() reads it.
    read(text, style);
    return;
  }
  common_read_ = true;
}

void TagEdit::set_common(int code, std::string_view value, std::initializer_list<int> after) {
  if (!common_read_) {
    set_view(common_value_subclass(std::span<const OutTag>(tags_).subspan(1), code), code, value, after);
    return;
  }
  if (std::size_t at = common_at(code); at != npos) {
    tags_[at].value = value;
    return;
  }
  std::size_t at = insertion_point(tags_, entity_marker() + 1, tags_.size(), after);
  tags_.insert(tags_.begin() + static_cast<long>(at), OutTag{code, value});
  maybe_ |= code_bit(code);
}

void TagEdit::remove_common(int code) {
  if (!common_read_) {
    remove(common_value_subclass(std::span<const OutTag>(tags_).subspan(1), code), code);
    return;
  }
  if (std::size_t at = common_at(code); at != npos) tags_.erase(tags_.begin() + static_cast<long>(at));
}

void TagEdit::write(TagWriter& out) const {
  // Runs of kept pairs go as they stand, the other pairs formatted straight into the sink.
  std::string_view run;
  const auto begin = reinterpret_cast<std::uintptr_t>(source_.data());
  const std::size_t line_end = style_.crlf ? 2 : 1;
  const CodeLines& lines = CodeLines::of(style_);
  for (const OutTag& t : tags_) {
    // Where the tag's pair stands in the text read, when it is kept as it stands
    // (only the reads put views of the text into the tags, each its own pair's value).
    std::string_view pair;
    if (reinterpret_cast<std::uintptr_t>(t.value.data()) - begin < source_.size()) {
      std::size_t head = t.code >= 0 && t.code < CodeLines::kCount ? lines.lines[t.code].size
                                                                    : TagWriter::code_line_size(t.code, style_);
      pair = {t.value.data() - head, head + t.value.size() + line_end};
    }
    if (!pair.empty() && run.data() + run.size() == pair.data()) {
      run = std::string_view(run.data(), run.size() + pair.size());
      continue;
    }
    if (!run.empty()) out.raw(run);
    run = pair;
    if (pair.empty()) out.tag(t.code, t.value);
  }
  if (!tail_.empty() && run.data() + run.size() == tail_.data()) {
    run = std::string_view(run.data(), run.size() + tail_.size());
  } else if (!tail_.empty()) {
    if (!run.empty()) out.raw(run);
    run = tail_;
  }
  if (!run.empty()) out.raw(run);
}

std::string_view TagEdit::own(std::string text) {
  if (owned_used_ == owned_.size()) owned_.emplace_back();
  owned_[owned_used_] = std::move(text);
  return owned_[owned_used_++];
}

bool TagEdit::has_subclasses() const {
  return std::any_of(tags_.begin(), tags_.end(), [](const OutTag& t) { return t.code == 100; });
}

std::size_t TagEdit::xdata_start() const {
  for (std::size_t i = 1; i < tags_.size(); ++i)
    if (tags_[i].code == 1001) return i;
  return tags_.size();
}

std::pair<std::size_t, std::size_t> TagEdit::range(std::string_view subclass) const {
  // One pass, ending at the subclass's end: its marker, whether there are
  // markers at all, and the extended data.
  std::size_t n = tags_.size(), end_all = n, marker = npos;
  bool markers = false;
  for (std::size_t i = 1; i < n; ++i) {
    if (tags_[i].code == 1001) {
      end_all = i;
      break;
    }
    if (tags_[i].code != 100) continue;
    if (marker != npos) return {marker + 1, i};
    markers = true;
    if (!subclass.empty() && tags_[i].value == subclass) marker = i;
  }
  if (subclass.empty()) return {1, end_all};
  if (marker != npos) return {marker + 1, end_all};
  for (std::size_t i = end_all; i < n && !markers; ++i) markers = tags_[i].code == 100;
  return markers ? std::pair{npos, npos} : std::pair{std::size_t{1}, end_all};
}

void TagEdit::set(std::string_view subclass, int code, std::string value, std::initializer_list<int> after) {
  set_view(subclass, code, own(std::move(value)), after);
}

void TagEdit::set_view(std::string_view subclass, int code, std::string_view value, std::initializer_list<int> after) {
  maybe_ = kAnyCode;
  auto [b, e] = range(subclass);
  if (b == npos) return;
  for (std::size_t i = b; i < e; ++i)
    if (tags_[i].code == code) {
      tags_[i].value = value;
      return;
    }
  std::size_t at = insertion_point(tags_, b, e, after);
  tags_.insert(tags_.begin() + static_cast<long>(at), OutTag{code, value});
}

void TagEdit::remove(std::string_view subclass, int code) {
  auto [b, e] = range(subclass);
  if (b == npos) return;
  for (std::size_t i = b; i < e; ++i)
    if (tags_[i].code == code) {
      tags_.erase(tags_.begin() + static_cast<long>(i));
      return;
    }
}

void TagEdit::replace_all(std::string_view subclass, int code, const std::vector<std::string>& values,
                          std::initializer_list<int> after) {
  maybe_ = kAnyCode;
  auto [b, e] = range(subclass);
  if (b == npos) return;
  std::size_t first = npos;
  for (std::size_t i = b; i < e;) {
    if (tags_[i].code == code) {
      if (first == npos) first = i;
      tags_.erase(tags_.begin() + static_cast<long>(i));
      --e;
    } else {
      ++i;
    }
  }
  std::size_t at = first;
  if (at == npos) at = insertion_point(tags_, b, e, after);
  std::vector<OutTag> fresh;
  for (const std::string& v : values) fresh.push_back({code, own(v)});
  tags_.insert(tags_.begin() + static_cast<long>(at), fresh.begin(), fresh.end());
}

void TagEdit::set_identity(int handle_code, const std::string& handle, const std::string& owner) {
  std::size_t end = tags_.size();
  for (std::size_t i = 1; i < tags_.size(); ++i)
    if (tags_[i].code == 100 || tags_[i].code == 1001) {
      end = i;
      break;
    }
  bool handle_done = false, owner_done = false, in_group = false;
  std::size_t after_groups = 1;
  for (std::size_t i = 1; i < end; ++i) {
    OutTag& t = tags_[i];
    if (t.code == 102) {
      in_group = opens_app_group(t.value);
      after_groups = i + 1;
      continue;
    }
    if (in_group) continue;
    if (t.code == handle_code && !handle_done) {
      t.value = own(handle);
      handle_done = true;
      after_groups = std::max(after_groups, i + 1);
    } else if (t.code == 330 && !owner_done) {
      t.value = own(owner);
      owner_done = true;
    }
  }
  if (!handle_done) {
    tags_.insert(tags_.begin() + 1, OutTag{handle_code, own(handle)});
    ++after_groups;
  }
  if (!owner_done) tags_.insert(tags_.begin() + static_cast<long>(after_groups), OutTag{330, own(owner)});
}

std::string text_of(const std::vector<OutTag>& tags, const LineStyle& style) {
  StringSink sink;
  TagWriter out(sink, style);
  for (const OutTag& t : tags) out.tag(t.code, t.value);
  return std::move(sink.text);
}

void TagEdit::drop_xdata() { tags_.resize(xdata_start()); }

void TagEdit::drop_app_groups() {
  std::vector<OutTag> kept;
  bool in_group = false;
  for (const OutTag& t : tags_) {
    if (t.code == 102) {
      in_group = opens_app_group(t.value);
      continue;
    }
    if (!in_group) kept.push_back(t);
  }
  tags_ = std::move(kept);
}

}  // namespace brimlo::dxf
