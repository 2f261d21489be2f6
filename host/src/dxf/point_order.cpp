// point_order.cpp - gathering the coordinates of points.
#include "dxf/point_order.h"

#include <algorithm>

namespace brimlo::dxf {

namespace {

bool is_x_code(int code) { return (code >= 10 && code <= 17) || (code >= 110 && code <= 112) || code == 210; }

/// Brings the tag of `want` found after `at` (before the point's next x or a
/// subclass marker) to `at`; false when there is none.
bool bring(std::vector<OutTag>& tags, std::size_t at, std::size_t end, int x, int want) {
  std::size_t j = at;
  while (j < end && tags[j].code != want && tags[j].code != x && tags[j].code != 100) ++j;
  if (j >= end || tags[j].code != want) return false;
  std::rotate(tags.begin() + static_cast<long>(at), tags.begin() + static_cast<long>(j),
              tags.begin() + static_cast<long>(j) + 1);
  return true;
}

}  // namespace

bool gather_points(std::vector<OutTag>& tags, std::size_t end) {
  end = std::min(end, tags.size());
  bool moved = false;
  for (std::size_t i = 0; i < end; ++i) {
    int x = tags[i].code;
    if (!is_x_code(x)) continue;
    std::size_t y = i + 1;
    if (y >= end || tags[y].code != x + 10) {
      if (!bring(tags, y, end, x, x + 10)) continue;  // no y: nothing to gather
      moved = true;
    }
    std::size_t z = i + 2;
    if (z < end && tags[z].code == x + 20) continue;
    moved = bring(tags, z, end, x, x + 20) || moved;
  }
  return moved;
}

}  // namespace brimlo::dxf
