// win_gdi.h - device contexts and text measurement. Text is measured with a
// fixed model so that layouts are the same on every machine: each character
// is 6 pixels wide and a line 13 pixels high at display scale 1.0, both
// scaled by the display scale (win_display.h) and rounded.
#pragma once

#include "brimlo/win_geometry.h"
#include "brimlo/win_types.h"

struct HDC__;
using HDC = HDC__*;
struct HFONT__;
using HFONT = HFONT__*;
using HGDIOBJ = void*;

#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define HORZRES 8
#define VERTRES 10

/// A device context of a window (null: the screen). Release it with ReleaseDC.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC dc);
/// LOGPIXELSX/Y: 96 times the display scale; HORZRES/VERTRES: the screen size.
int GetDeviceCaps(HDC dc, int index);
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int length, LPSIZE size);
#define GetTextExtentPoint32 GetTextExtentPoint32W
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);

/// The width in pixels of text under the fixed model.
int BmTextWidth(LPCWSTR text, int length = -1);
/// The height of a line of text in pixels.
int BmTextHeight();
