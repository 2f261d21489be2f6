// linetype_pattern.cpp - a linetype's 49 groups as a dash array.
#include "render/linetype_pattern.h"

#include <cmath>

#include "render/entity_tags.h"

namespace brimlo::render {

std::vector<double> dash_array(std::string_view record_text) {
  EntityTags tags;
  tags.read(record_text);
  std::vector<double> out;
  // A gap the pattern starts with moves to its end: the array starts with a
  // dash, and an inserted zero-length dash would show as a dot.
  double lead = 0;
  bool gap_seen = false;
  for (const dxf::RawTag& tag : tags.tags()) {
    if (tag.code != 49) continue;
    double v = 0;
    if (!parse_real(tag.value, v) || !usable(v)) return {};
    // Even places hold dashes, odd ones gaps; elements of one kind in a row merge.
    bool dash_last = out.size() % 2 == 1;
    if (v >= 0 && dash_last) {
      out.back() += v;
    } else if (v >= 0) {
      out.push_back(v);
    } else {
      gap_seen = true;
      if (out.empty())
        lead -= v;
      else if (dash_last)
        out.push_back(-v);
      else
        out.back() -= v;
    }
  }
  if (out.empty()) return {};
  if (out.size() % 2 == 1) out.push_back(0);
  out.back() += lead;
  double total = 0;
  for (double v : out) total += v;
  if (!gap_seen || !(total > 0)) return {};
  return out;
}

}  // namespace brimlo::render
