// entity_tags.cpp - reading an entity's group codes and looking values up.
#include "render/entity_tags.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "dxf/names.h"

namespace brimlo::render {

namespace {
std::string_view trimmed(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  s = s.substr(b, e - b);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  return s;
}
}  // namespace

namespace {
/// Plain decimals ("-12.5") of up to 19 digits: the digits as an integer, then
/// one division by an exact power of ten. Past 15 digits the integer rounds
/// once before the division: within a unit of the last place, which a drawing
/// never shows.
bool plain_decimal(std::string_view text, double& out) {
  static constexpr double kPowers[] = {1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                       1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
  std::size_t i = 0;
  bool negative = !text.empty() && text[0] == '-';
  if (negative) ++i;
  std::uint64_t digits = 0;
  int count = 0, decimals = -1;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '.' && decimals < 0) {
      decimals = 0;
      continue;
    }
    if (c < '0' || c > '9' || ++count > 19) return false;
    digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
    if (decimals >= 0) ++decimals;
  }
  if (count == 0) return false;
  double v = static_cast<double>(digits) / kPowers[decimals < 0 ? 0 : decimals];
  out = negative ? -v : v;
  return true;
}
}  // namespace

bool parse_real(std::string_view text, double& out) {
  text = trimmed(text);
  if (plain_decimal(text, out)) return true;
  double v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
  out = v;
  return true;
}

bool parse_int(std::string_view text, long& out) {
  text = trimmed(text);
  long v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
  out = v;
  return true;
}

void EntityTags::read(std::string_view text) {
  tags_.clear();
  body_ = 0;
  invisible_ = false;
  linetype_scale_ = 1;
  bool in_entity_subclass = false;
  int group_depth = 0;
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
    tag.offset = static_cast<std::uint32_t>(p - text.data());
    if (!next_line(code_line) || !dxf::parse_code(code_line, tag.code) || !next_line(tag.value)) break;
    if (tag.code == 1001 || tag.code == 101) break;
    if (tag.code == 102) {
      // Application groups ({NAME ... }) hold handles, no geometry.
      group_depth += !tag.value.empty() && tag.value.front() == '{' ? 1 : -1;
      if (group_depth < 0) group_depth = 0;
      continue;
    }
    if (group_depth > 0) continue;
    if (tag.code == 60) {
      long v = 0;
      invisible_ = parse_int(tag.value, v) && v == 1;
    }
    if (tag.code == 48 && in_entity_subclass) {
      double v = 0;
      if (parse_real(tag.value, v) && usable(v) && v > 0) linetype_scale_ = v;
    }
    if (tag.code == 100) {
      bool entity = trimmed(tag.value) == dxf::names::kSubclassEntity;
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

bool EntityTags::point(int x_code, Vec3& out) const {
  double x = 0, y = 0;
  if (!real(x_code, x) || !real(x_code + 10, y)) return false;
  out = {x, y, real_or(x_code + 20, 0.0)};
  return true;
}

Vec3 EntityTags::normal() const { return {real_or(210, 0.0), real_or(220, 0.0), real_or(230, 1.0)}; }

}  // namespace brimlo::render
