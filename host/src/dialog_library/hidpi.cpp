// hidpi.cpp - CKvUiHiDpi: the host's display scale; every monitor has it.
#include "brimlo/kv_ui_hidpi.h"
#include "brimlo/win_display.h"

double CKvUiHiDpi::GetMonitorDpiXScale(HMONITOR /*monitor*/) { return BmWinDisplayScale(); }
double CKvUiHiDpi::GetMonitorDpiYScale(HMONITOR /*monitor*/) { return BmWinDisplayScale(); }
int CKvUiHiDpi::ScaleX(int value, HMONITOR /*monitor*/) { return BmWinScale(value); }
