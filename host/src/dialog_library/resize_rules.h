// resize_rules.h - how a dialog's controls follow its size: each rule moves
// or stretches one control by a percentage of the dialog's growth.
#pragma once

#include <vector>

namespace brimlo::uilib {

enum ResizeFlag : unsigned {
  kMoveRight = 1,
  kMoveDown = 2,
  kWiden = 16,
  kTaller = 32,
};

struct ResizeRule {
  int control_id = 0;
  unsigned flags = 0;  ///< ResizeFlag bits
  int percent = 0;
};

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Box&) const = default;
};

/// Where a control that stood at original when the dialog had its original
/// size stands after the dialog grew by dx, dy pixels. Each rule of the
/// control adds its own share (percent of the growth, to the nearest pixel);
/// a dialog smaller than its original size keeps the original layout.
Box place_control(const Box& original, const std::vector<ResizeRule>& rules, int control_id, int dx, int dy);

}  // namespace brimlo::uilib
