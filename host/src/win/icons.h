// icons.h - what an icon handle (HICON) and an image list (HIMAGELIST) stand
// for: pictures of RGBA pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "brimlo/afx_image_list.h"
#include "brimlo/win_types.h"

namespace brimlo::win {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

struct ImageList {
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
  std::vector<Picture> images;
};

/// Null for a handle that is not (or no longer) an icon / image list.
Picture* picture_of(HICON icon);
HICON make_icon(Picture picture);
ImageList* image_list_of(HIMAGELIST list);
HIMAGELIST make_image_list(int cx, int cy, UINT flags);
bool destroy_image_list(HIMAGELIST list);
/// The picture scaled to width x height by nearest neighbour.
Picture scaled(const Picture& picture, int width, int height);

}  // namespace brimlo::win
