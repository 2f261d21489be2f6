// colour_text.cpp - colours as numbers.
#include "entry/colour_text.h"

CString ColourNumberText(const BmCmColor& color) {
  CString text;
  // Red 255, green 128, blue 0 gives "255,128,0"; colour index 7 gives "7".
  if (color.isByColor())
    text.Format(L"%d,%d,%d", static_cast<int>(color.red()), static_cast<int>(color.green()),
                static_cast<int>(color.blue()));
  else
    text.Format(L"%d", static_cast<int>(color.colorIndex()));
  return text;
}
