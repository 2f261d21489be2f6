// colour_text.h - a layer colour as a number: the index, or red, green and
// blue of a true colour, as mapping tables and the standards check show it.
#pragma once

#include "brimlo/afx_string.h"
#include "brimlo/bm_cm_color.h"

/// "1" .. "255" for an index colour, "r,g,b" for a true colour.
CString ColourNumberText(const BmCmColor& color);
