// tag_view.h - one object's tags split once into its identity, application
// groups (102), subclasses (100) and extended data (1001). The rules of that
// split live here and nowhere else; the reader, the field loader, the
// partial-load filter and the writer's patches go through them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "dxf/names.h"
#include "dxf/tokenizer.h"

namespace brimlo::dxf {

/// Whether a 102 pair opens an application group ("{NAME"); any other 102 closes one.
inline bool opens_app_group(std::string_view value) { return !value.empty() && value.front() == '{'; }

/// A part of an object's tags: [begin, end) as indexes into them.
struct TagRange {
  std::string_view name;  ///< subclass marker, or application name without its "{"
  std::size_t begin = 0, end = 0;
};

class TagView {
 public:
  /// Splits the tags after the "0" pair of an object of `type`.
  void split(std::string_view type, std::span<const RawTag> tags);

  std::string_view type() const { return type_; }
  std::span<const RawTag> tags() const { return tags_; }
  /// Handle (group 5, or 105 for dimension styles) and owner (330) of the
  /// identity part; 0 when absent.
  std::uint64_t handle() const { return handle_; }
  std::uint64_t owner() const { return owner_; }
  /// False when the identity part holds a handle that is not one.
  bool identity_ok() const { return identity_ok_; }

  /// The subclasses in file order; the first, unnamed, holds the tags before any marker.
  const std::vector<TagRange>& subclasses() const { return subclasses_; }
  bool has_markers() const { return subclasses_.size() > 1; }
  /// The first subclass of that marker; null when the object has none.
  const TagRange* subclass(std::string_view marker) const;
  const std::vector<TagRange>& groups() const { return groups_; }
  std::size_t xdata_begin() const { return xdata_; }
  std::span<const RawTag> xdata() const { return tags_.subspan(xdata_); }

  /// Calls visit(subclass, tag) for every tag of the body: before the extended
  /// data, outside application groups, markers left out. Stops at the first
  /// visit that returns false, and returns false then.
  template <class Visit>
  bool each(Visit&& visit) const {
    std::string_view subclass;
    bool in_group = false;
    for (std::size_t i = 0; i < xdata_; ++i) {
      const RawTag& t = tags_[i];
      if (t.code == 102) {
        in_group = opens_app_group(t.value);
        continue;
      }
      if (in_group) continue;
      if (t.code == 100) {
        subclass = t.value;
        continue;
      }
      if (!visit(subclass, t)) return false;
    }
    return true;
  }
  /// Whether a tag of that subclass holds data of the class of that marker:
  /// it stands in its subclass, or the object has no markers at all.
  bool holds(std::string_view subclass, std::string_view marker) const { return subclass == marker || !has_markers(); }
  /// The first tag of that code in the body; null when none.
  const RawTag* first(int code) const;
  /// The common entity value of that code where the reader takes it (see common_places); null when none.
  const RawTag* common(int code) const;

 private:
  std::string_view type_;
  std::span<const RawTag> tags_;
  std::uint64_t handle_ = 0, owner_ = 0;
  bool identity_ok_ = true;
  std::size_t xdata_ = 0;
  std::vector<TagRange> subclasses_, groups_;
};

/// Where an entity's common values (layer, linetype, colour, line weight ...)
/// stand: before any subclass marker (files without markers), in the entity
/// subclass, and, as some writers put them when the entity subclass names no
/// layer, leading the subclass that follows it. The first two win over the third.
struct CommonPlaces {
  std::size_t before_end = 0;                    ///< [0, before_end): before the first marker
  std::size_t entity_begin = 0, entity_end = 0;  ///< the entity subclass
  std::size_t lead_begin = 0, lead_end = 0;      ///< the common codes leading the next subclass
  std::string_view lead_subclass;
};

bool is_common_entity_code(int code);

/// The places of the common values among `tags` (those after the "0" pair),
/// for the tags the reader reads and the tags the writer patches alike.
template <class Tag>
CommonPlaces common_places(std::span<const Tag> tags) {
  CommonPlaces p;
  std::size_t n = tags.size(), i = 0;
  while (i < n && tags[i].code != 100 && tags[i].code != 1001) ++i;
  p.before_end = i;
  if (i == n || tags[i].code != 100 || tags[i].value != names::kSubclassEntity) return p;
  p.entity_begin = ++i;
  while (i < n && tags[i].code != 100 && tags[i].code != 1001) ++i;
  p.entity_end = i;
  for (std::size_t k = p.entity_begin; k < p.entity_end; ++k)
    if (tags[k].code == 8) return p;
  if (i == n || tags[i].code != 100) return p;
  p.lead_subclass = tags[i].value;
  p.lead_begin = ++i;
  while (i < n && is_common_entity_code(tags[i].code)) ++i;
  p.lead_end = i;
  return p;
}

/// The index of the common value of `code` among `tags`; npos when absent.
template <class Tag>
std::size_t common_index(std::span<const Tag> tags, const CommonPlaces& p, int code) {
  for (std::size_t i = 0; i < p.before_end; ++i)
    if (tags[i].code == code) return i;
  for (std::size_t i = p.entity_begin; i < p.entity_end; ++i)
    if (tags[i].code == code) return i;
  for (std::size_t i = p.lead_begin; i < p.lead_end; ++i)
    if (tags[i].code == code) return i;
  return static_cast<std::size_t>(-1);
}

/// The subclass to patch a common value in, so that it is written back where
/// it was read: "" before any marker, the entity subclass, or the subclass it
/// leads. A value the entity lacks goes to the entity subclass ("" without markers).
template <class Tag>
std::string_view common_value_subclass(std::span<const Tag> tags, int code) {
  CommonPlaces p = common_places(tags);
  std::size_t at = common_index(tags, p, code);
  // Without an entity subclass the whole body is the place.
  if (at < p.before_end || p.entity_begin == 0) return {};
  if (at != static_cast<std::size_t>(-1) && at >= p.lead_begin && at < p.lead_end) return p.lead_subclass;
  return names::kSubclassEntity;
}

}  // namespace brimlo::dxf
