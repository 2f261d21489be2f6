// point_order.h - puts the coordinates of each point of an object together:
// x, then y, then z, as strict readers of the current format expect them.
#pragma once

#include <vector>

#include "dxf/tag_edit.h"

namespace brimlo::dxf {

/// Moves the y (x + 10) and z (x + 20) of every point whose x has code 10-17,
/// 110-112 or 210 right behind that x, looking no further than the point's
/// next x or the next subclass marker, among the tags before `end` (the
/// extended data). Old writers put them apart (10, 11, 20, 21). True when a
/// tag moved.
bool gather_points(std::vector<OutTag>& tags, std::size_t end);

}  // namespace brimlo::dxf
