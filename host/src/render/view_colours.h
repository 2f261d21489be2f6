// view_colours.h - the colours the drawing view shows on its two backgrounds:
// the foreground as white or black, and colours too close to the background
// moved away from it, as CAD viewers do.
#pragma once

#include <cstdint>
#include <string>

namespace brimlo::render {

inline constexpr std::uint32_t kDarkBackground = 0x212830;
inline constexpr std::uint32_t kLightBackground = 0xFFFFFF;

/// The RGB shown for a scene colour (24-bit RGB or kForeground) on the dark
/// (dark true) or the light background.
std::uint32_t shown_rgb(std::uint32_t rgb, bool dark);

/// The contrast ratio of two RGB colours, 1 (the same lightness) to 21.
double contrast_ratio(std::uint32_t a, std::uint32_t b);

/// An RGB colour as CSS writes it: "#rrggbb".
std::string hex_rgb(std::uint32_t rgb);

}  // namespace brimlo::render
