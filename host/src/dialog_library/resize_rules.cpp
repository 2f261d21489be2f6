// resize_rules.cpp - placing a control by its resize rules. Placement always
// starts from the original layout, so repeated resizing never drifts.
#include "dialog_library/resize_rules.h"

#include <algorithm>
#include <cstdlib>

namespace brimlo::uilib {

namespace {

// growth * percent / 100, halves away from zero.
int share(int growth, int percent) {
  long product = static_cast<long>(growth) * percent;
  long half = product >= 0 ? 50 : -50;
  return static_cast<int>((product + half) / 100);
}

}  // namespace

Box place_control(const Box& original, const std::vector<ResizeRule>& rules, int control_id, int dx, int dy) {
  dx = std::max(dx, 0);
  dy = std::max(dy, 0);
  Box box = original;
  for (const ResizeRule& rule : rules) {
    if (rule.control_id != control_id) continue;
    int x = share(dx, rule.percent);
    int y = share(dy, rule.percent);
    if (rule.flags & kMoveRight) box.left += x, box.right += x;
    if (rule.flags & kMoveDown) box.top += y, box.bottom += y;
    if (rule.flags & kWiden) box.right += x;
    if (rule.flags & kTaller) box.bottom += y;
  }
  return box;
}

}  // namespace brimlo::uilib
