// kv_ui_hidpi.h - the display scale as the dialog library reports it.
#pragma once

#include "brimlo/win_types.h"

struct HMONITOR__;
using HMONITOR = HMONITOR__*;

class CKvUiHiDpi {
 public:
  /// The horizontal scale of a monitor (null: the primary one): 1.0 at 96
  /// dots per inch, 1.5 at 144. Every monitor has the host's display scale.
  static double GetMonitorDpiXScale(HMONITOR monitor = nullptr);
  static double GetMonitorDpiYScale(HMONITOR monitor = nullptr);
  /// value times the horizontal scale, to the nearest whole number.
  static int ScaleX(int value, HMONITOR monitor = nullptr);
};
