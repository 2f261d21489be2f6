// tag_view.cpp - splitting an object's tags once.
#include "dxf/tag_view.h"

#include <algorithm>

#include "dxf/object_types.h"

namespace brimlo::dxf {

namespace {

// The codes of the entity subclass, sorted.
constexpr int kCommonEntityCodes[] = {6,   8,   48,  60,  62,  67,  92,  160, 284, 310,
                                      347, 348, 370, 380, 390, 410, 420, 430, 440};

}  // namespace

bool is_common_entity_code(int code) {
  // The search needs the table in ascending order; a code inserted out of place could be missed.
  return std::binary_search(std::begin(kCommonEntityCodes), std::end(kCommonEntityCodes), code);
}

// The ranges are indexes into the caller's tags and the names are views of their text, so both
// must outlive this view. For codes 5, 102 "{A", 330, 102 "}", 330, 100 "X", 8, the group A is [2,
// 3), the unnamed subclass [0, 5), X is [6, 7), and the owner comes from index 4.
void TagView::split(std::string_view type, std::span<const RawTag> tags) {
  type_ = type;
  tags_ = tags;
  handle_ = owner_ = 0;
  identity_ok_ = true;
  subclasses_.clear();
  groups_.clear();
  // With this range in place, back() below has an element before any marker is met.
  subclasses_.push_back({{}, 0, tags.size()});
  xdata_ = tags.size();
  const int handle_tag = handle_code(type);
  bool identity = true, in_group = false, saw_handle = false, saw_owner = false;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const RawTag& t = tags[i];
    if (t.code == 1001) {
      xdata_ = i;
      break;
    }
    if (t.code == 102) {
      // Groups don't nest: a 102 inside an open group ends it, even when it opens another.
      if (in_group) groups_.back().end = i;
      in_group = opens_app_group(t.value);
      if (in_group) groups_.push_back({t.value.substr(1), i + 1, tags.size()});
      continue;
    }
    if (in_group) continue;
    if (t.code == 100) {
      identity = false;
      subclasses_.back().end = i;
      subclasses_.push_back({t.value, i + 1, tags.size()});
      continue;
    }
    if (!identity) continue;
    if (t.code == handle_tag && !saw_handle) {
      saw_handle = true;
      // After one malformed handle the && skips later parsing, so an owner that follows stays 0.
      identity_ok_ = identity_ok_ && parse_handle(t.value, handle_);
    } else if (t.code == 330 && !saw_owner) {
      saw_owner = true;
      identity_ok_ = identity_ok_ && parse_handle(t.value, owner_);
    }
  }
  // Without extended data xdata_ is still tags.size(), so the last range runs to the end.
  subclasses_.back().end = xdata_;
  if (in_group) groups_.back().end = xdata_;
}

const TagRange* TagView::subclass(std::string_view marker) const {
  for (std::size_t i = 1; i < subclasses_.size(); ++i)
    if (subclasses_[i].name == marker) return &subclasses_[i];
  return nullptr;
}

const RawTag* TagView::first(int code) const {
  const RawTag* found = nullptr;
  each([&](std::string_view, const RawTag& t) {
    if (t.code != code) return true;
    found = &t;
    return false;
  });
  return found;
}

const RawTag* TagView::common(int code) const {
  std::span<const RawTag> body = tags_.first(xdata_);
  CommonPlaces places = common_places(body);
  std::size_t at = common_index(body, places, code);
  // An absent code gives the largest size_t, which fails this bound.
  return at < body.size() ? &body[at] : nullptr;
}

}  // namespace brimlo::dxf
