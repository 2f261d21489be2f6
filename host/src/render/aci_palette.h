// aci_palette.h - the RGB of the drawing format's 256 index colours.
#pragma once

#include <cstdint>

namespace brimlo::render {

/// The RGB (0xRRGGBB) of an index colour 0..255 as CAD programs show them on a dark background (7 is white).
/// 0 (ByBlock) and indexes out of range give the foreground, white.
std::uint32_t aci_rgb(int index);

}  // namespace brimlo::render
