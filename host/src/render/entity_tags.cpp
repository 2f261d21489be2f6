// entity_tags.cpp - reading an entity's group codes and looking values up.
#include "render/entity_tags.h"

#include <cstdint>
#include <cstring>

#include "dxf/names.h"
#include "dxf/tag_view.h"

namespace brimlo::render {

// Splits an entity's text into tags in one pass, and the lookups then search that list from body_
// on. The tags' values are views into the text, so the text must outlive their use. Each call
// resets all state, which lets one object serve entity after entity. A line that is too long or a
// code that does not parse ends the reading.
void EntityTags::read(std::string_view text) {
  tags_.clear();
  body_ = 0;
  invisible_ = false;
  linetype_scale_ = 1;
  bool in_entity_subclass = false;
  bool in_group = false;
  const char* p = text.data();
  const char* end = p + text.size();
  // The host's tokenizer's rules, inline: this runs for every entity drawn.
  auto next_line = [&](std::string_view& line) {
    if (p >= end) return false;
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    const char* stop = nl ? nl : end;
    line = std::string_view(p, static_cast<std::size_t>(stop - p));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    p = nl ? nl + 1 : end;
    return line.size() <= dxf::kMaxLineLength;
  };
  std::string_view code_line;
  dxf::RawTag tag;
  while (true) {
    tag.offset = static_cast<std::uint64_t>(p - text.data());
    if (!next_line(code_line) || !dxf::parse_code(code_line, tag.code) || !next_line(tag.value)) break;
    if (tag.code == 1001 || tag.code == 101) break;
    if (tag.code == 102) {
      // Application groups ({NAME ... }) hold handles, no geometry.
      in_group = dxf::opens_app_group(tag.value);
      continue;
    }
    if (in_group) continue;
    if (tag.code == 60) {
      long v = 0;
      invisible_ = parse_int(tag.value, v) && v == 1;
    }
    if (tag.code == 48 && in_entity_subclass) {
      double v = 0;
      if (parse_real(tag.value, v) && usable(v) && v > 0) linetype_scale_ = v;
    }
    if (tag.code == 100) {
      bool entity = dxf::trimmed(tag.value) == dxf::names::kSubclassEntity;
      // Taken before the push, so body_ is the index of the next subclass marker itself. If the
      // common subclass is absent or nothing follows it, body_ stays 0 and lookups search all
      // tags.
      if (in_entity_subclass && !entity) body_ = tags_.size();
      in_entity_subclass = entity;
    }
    tags_.push_back(tag);
  }
}

const dxf::RawTag* EntityTags::find(int code) const {
  for (std::size_t i = body_; i < tags_.size(); ++i)
    if (tags_[i].code == code) return &tags_[i];
  return nullptr;
}

bool EntityTags::real(int code, double& out) const {
  const dxf::RawTag* t = find(code);
  return t && parse_real(t->value, out);
}

double EntityTags::real_or(int code, double fallback) const {
  double v = fallback;
  // On failure the fallback is returned rather than v, whatever the parser left in it.
  return real(code, v) ? v : fallback;
}

long EntityTags::int_or(int code, long fallback) const {
  const dxf::RawTag* t = find(code);
  long v = fallback;
  return t && parse_int(t->value, v) ? v : fallback;
}

std::string_view EntityTags::text(int code) const {
  const dxf::RawTag* t = find(code);
  return t ? t->value : std::string_view();
}

// A missing z counts as 0. On failure out is left as it was, so a caller's preset point survives.
bool EntityTags::point(int x_code, Vec3& out) const {
  double x = 0, y = 0;
  if (!real(x_code, x) || !real(x_code + 10, y)) return false;
  out = {x, y, real_or(x_code + 20, 0.0)};
  return true;
}

Vec3 EntityTags::normal() const { return {real_or(210, 0.0), real_or(220, 0.0), real_or(230, 1.0)}; }

}  // namespace brimlo::render
