// win_display.h - the display scale of the host: 1.0 for 96 dots per inch,
// 1.5 for 144. A host setting (brimlo --display-scale), 1.0 by default.
#pragma once

/// The scale every monitor of the host has.
double BmWinDisplayScale();
/// Values outside 0.5 to 4 are refused (FALSE); dialogs created afterwards use the new scale.
int BmWinSetDisplayScale(double scale);
/// value times the display scale, taken to the nearest whole number (halves away from zero).
int BmWinScale(int value);
