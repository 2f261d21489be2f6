// win_geometry.h - points, sizes and rectangles in pixels, as the platform
// and the class library (CPoint, CSize, CRect) have them.
#pragma once

#include "brimlo/win_types.h"

// Plain coordinate structs that start out zeroed, and three classes that derive from them without
// adding data, so a CPoint, CSize or CRect can go wherever the platform calls take the struct or a
// pointer to it. Nothing here puts the edges of a rectangle in order: an inverted one yields a
// negative width or height and counts as empty.
struct POINT {
  LONG x = 0;
  LONG y = 0;
};
struct SIZE {
  LONG cx = 0;
  LONG cy = 0;
};
/// right and bottom lie just outside the rectangle.
struct RECT {
  LONG left = 0;
  LONG top = 0;
  LONG right = 0;
  LONG bottom = 0;
};
using LPPOINT = POINT*;
using LPSIZE = SIZE*;
using LPRECT = RECT*;
using LPCRECT = const RECT*;

BOOL PtInRect(const RECT* rect, POINT point);
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL OffsetRect(LPRECT rect, int dx, int dy);

class CSize : public SIZE {
 public:
  CSize() = default;
  CSize(int x, int y) { cx = x, cy = y; }
  CSize(SIZE size) : SIZE(size) {}
  bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
};

class CPoint : public POINT {
 public:
  CPoint() = default;
  CPoint(int px, int py) { x = px, y = py; }
  CPoint(POINT point) : POINT(point) {}
  /// A point packed in an LPARAM: x in the low word, y in the high word, both signed.
  explicit CPoint(LPARAM packed) {
    // The cast to short brings the sign back: a low word of 0xFFFF becomes -1, not 65535.
    x = static_cast<short>(packed & 0xFFFF);
    y = static_cast<short>((packed >> 16) & 0xFFFF);
  }
  void Offset(int dx, int dy) { x += dx, y += dy; }
  bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
  operator LPPOINT() { return this; }
};

class CRect : public RECT {
 public:
  CRect() = default;
  CRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
  CRect(const RECT& rect) : RECT(rect) {}
  CRect(POINT topLeft, SIZE size) { left = topLeft.x, top = topLeft.y, right = left + size.cx, bottom = top + size.cy; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  CSize Size() const { return CSize(Width(), Height()); }
  CPoint TopLeft() const { return CPoint(left, top); }
  CPoint BottomRight() const { return CPoint(right, bottom); }
  // Division drops the fraction toward zero: the middle of 0 and 5 is 2, that of -5 and 0 is -2.
  CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
  BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
  // The leading :: is needed, since the member's own name hides the platform call.
  BOOL PtInRect(POINT point) const { return ::PtInRect(this, point); }
  void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
  void OffsetRect(int dx, int dy) { left += dx, right += dx, top += dy, bottom += dy; }
  // Both sides move, so the width shrinks by twice dx: 10 to 30 with dx 3 becomes 13 to 27.
  // Nothing stops the edges from crossing.
  void DeflateRect(int dx, int dy) { left += dx, right -= dx, top += dy, bottom -= dy; }
  void InflateRect(int dx, int dy) { DeflateRect(-dx, -dy); }
  bool operator==(const CRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  operator LPRECT() { return this; }
  operator LPCRECT() const { return this; }
};
