// object_spans.cpp - reading the text object by object.
#include "dxf/object_spans.h"

#include <algorithm>

#include "dxf/tag_writer.h"

namespace brimlo::dxf {

void SpanCursor::fail(Brim::ErrorStatus status, std::size_t line, std::string detail) {
  if (fault_.status != Brim::eOk) return;
  fault_ = {status, line, std::move(detail)};
}

std::size_t SpanCursor::line_of(std::uint64_t offset) const {
  offset = std::min<std::uint64_t>(offset, text_.size());
  return 1 +
         static_cast<std::size_t>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

bool SpanCursor::start() {
  for (;;) {
    if (tok_.at_end()) {
      fail(Brim::eNotADrawing, 0, "the file holds no DXF section");
      return false;
    }
    Brim::ErrorStatus s = tok_.next(next_);
    if (s != Brim::eOk || (next_.code != 999 && !(next_.code == 0 && next_.value == "SECTION"))) {
      fail(Brim::eNotADrawing, 0, "the file does not start like a DXF file");
      return false;
    }
    if (next_.code == 0) break;
    prefix_end_ = tok_.position();
  }
  has_next_ = true;
  return true;
}

bool SpanCursor::advance() {
  if (fault_.status != Brim::eOk) return false;
  if (!has_next_) {
    // The tokenizer, at the end, names the last line read.
    RawTag ignored;
    Brim::ErrorStatus status = tok_.next(ignored);
    fail(status, tok_.line(), "the file ends inside a section");
    return false;
  }
  current_.type = next_.value;
  current_.offset = next_.offset;
  current_.tags.clear();
  has_next_ = false;
  // Styled: each code line as the style writes it, and one line end after each value.
  const char* base = text_.data();
  const std::size_t line_end = style_.crlf ? 2 : 1;
  const CodeLines& lines = CodeLines::of(style_);
  bool styled = next_styled_;
  const char* value_end = next_.value.data() + next_.value.size();
  while (!tok_.at_end()) {
    RawTag tag;
    if (Brim::ErrorStatus s = tok_.next(tag); s != Brim::eOk) {
      fail(s, tok_.line(), "");
      return false;
    }
    std::string_view code_line(base + tag.offset, static_cast<std::size_t>(tag.value.data() - (base + tag.offset)));
    std::size_t readable = text_.size() - tag.offset;
    bool code_styled = lines.holds(code_line, readable, tag.code);
    // Codes past the table, and lines at the text's very end, the slow way.
    if (!code_styled && (tag.code < 0 || tag.code >= CodeLines::kCount || readable < 8))
      code_styled = TagWriter::is_code_line(code_line, readable, tag.code, style_);
    styled &= static_cast<std::size_t>(base + tag.offset - value_end) == line_end;
    if (tag.code == 0) {
      next_ = tag;
      next_styled_ = code_styled;
      has_next_ = true;
      break;
    }
    styled &= code_styled;
    value_end = tag.value.data() + tag.value.size();
    current_.tags.push_back(tag);
  }
  if (!has_next_) styled &= static_cast<std::size_t>(base + text_.size() - value_end) == line_end;
  current_.styled = styled;
  current_.text = text_.substr(current_.offset, next_offset() - current_.offset);
  return true;
}

}  // namespace brimlo::dxf
