// display.cpp - the display scale, the fixed text model and device contexts.
#include <cmath>
#include <cwchar>

#include "brimlo/win_display.h"
#include "brimlo/win_gdi.h"
#include "brimlo/win_user.h"
#include "win/window.h"

namespace {

// Holds the one display scale that pixel measures are derived from, together with a fixed text
// model of 6 by 13 pixels per character at scale 1. Device contexts carry no state here: GetDC
// hands out the address of one shared object, and text is measured the same for every handle.
double display_scale = 1.0;

// Every device context is the same screen here; a handle only has to be non-null.
struct ScreenDc {};
ScreenDc screen;

}  // namespace

double BmWinDisplayScale() { return display_scale; }

int BmWinSetDisplayScale(double scale) {
  // Written as a negated range so that NaN, which fails every comparison, is refused too.
  if (!(scale >= 0.5 && scale <= 4.0)) return FALSE;
  display_scale = scale;
  return TRUE;
}

int BmWinScale(int value) {
  double v = value * display_scale;
  return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

int BmTextWidth(LPCWSTR text, int length) {
  if (!text) return 0;
  // A negative length means the text is null-terminated. "abc" at scale 1.25 measures 3 * 6 * 1.25
  // = 22.5, rounded to 23.
  std::size_t count = length < 0 ? std::wcslen(text) : static_cast<std::size_t>(length);
  double v = static_cast<double>(count) * 6.0 * display_scale;
  return static_cast<int>(std::floor(v + 0.5));
}

int BmTextHeight() { return BmWinScale(13); }

HDC GetDC(HWND) { return reinterpret_cast<HDC>(&screen); }
int ReleaseDC(HWND, HDC dc) { return dc ? 1 : 0; }

int GetDeviceCaps(HDC, int index) {
  switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
      return BmWinScale(96);
    case HORZRES:
      return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES:
      return GetSystemMetrics(SM_CYSCREEN);
  }
  return 0;
}

BOOL GetTextExtentPoint32W(HDC, LPCWSTR text, int length, LPSIZE size) {
  if (!size || !text) return FALSE;
  size->cx = BmTextWidth(text, length);
  size->cy = BmTextHeight();
  return TRUE;
}

HGDIOBJ SelectObject(HDC, HGDIOBJ object) { return object; }
