// entity_tags.h - the group codes of one entity's DXF text, read once, with
// lenient lookups: a value that is missing or not a number gives the fallback.
#pragma once

#include <string_view>
#include <vector>

#include "dxf/tokenizer.h"
#include "render/geometry.h"

namespace brimlo::render {

// Values parse as the reader parses them.
using dxf::parse_int;
using dxf::parse_real;

class EntityTags {
 public:
  /// Reads the tags of an entity's text up to its extended data or an embedded
  /// object; a fault midway keeps the tags before it.
  void read(std::string_view text);

  const std::vector<dxf::RawTag>& tags() const { return tags_; }
  /// Where the entity's own data starts: past the common entity subclass.
  std::size_t body() const { return body_; }
  /// Group 60: the entity is not shown.
  bool invisible() const { return invisible_; }
  /// Group 48 of the common entity data: the entity's linetype scale, 1 when absent or not usable.
  double linetype_scale() const { return linetype_scale_; }

  /// The first value of a code from body() on.
  const dxf::RawTag* find(int code) const;
  bool has(int code) const { return find(code) != nullptr; }
  bool real(int code, double& out) const;
  double real_or(int code, double fallback) const;
  long int_or(int code, long fallback) const;
  std::string_view text(int code) const;
  /// The point of codes x, x + 10, x + 20; false when x or y is missing.
  bool point(int x_code, Vec3& out) const;
  /// The extrusion direction (210/220/230), +Z when absent.
  Vec3 normal() const;

 private:
  std::vector<dxf::RawTag> tags_;
  std::size_t body_ = 0;
  bool invisible_ = false;
  double linetype_scale_ = 1;
};

}  // namespace brimlo::render
