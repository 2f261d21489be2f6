// view_colours.cpp - colours lifted off the view's background.
#include "render/view_colours.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "render/scene.h"

namespace brimlo::render {

namespace {

/// The contrast a full colour needs with the background; greys need more,
/// up to kGreyContrast: a thin grey line needs more lightness than a
/// coloured one to stand out. Colours under it are moved to between
/// kFloor of it and all of it, keeping their order: dark greys stay darker
/// than light ones.
constexpr double kColourContrast = 3.0;
constexpr double kGreyContrast = 4.5;
constexpr double kFloor = 0.75;

/// sRGB channel values in linear light, by value.
const std::array<double, 256>& linear_table() {
  static const std::array<double, 256> table = [] {
    std::array<double, 256> t{};
    for (int v = 0; v < 256; ++v) {
      double c = v / 255.0;
      t[static_cast<std::size_t>(v)] = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    }
    return t;
  }();
  return table;
}

double linear(std::uint32_t channel) { return linear_table()[channel & 0xFF]; }

double luminance(std::uint32_t rgb) {
  return 0.2126 * linear((rgb >> 16) & 0xFF) + 0.7152 * linear((rgb >> 8) & 0xFF) + 0.0722 * linear(rgb & 0xFF);
}

/// rgb moved towards `to` by t (0 to 1), channel by channel.
std::uint32_t mix(std::uint32_t rgb, std::uint32_t to, double t) {
  std::uint32_t out = 0;
  for (int shift = 16; shift >= 0; shift -= 8) {
    double a = (rgb >> shift) & 0xFF, b = (to >> shift) & 0xFF;
    out |= static_cast<std::uint32_t>(std::lround(a + (b - a) * t)) << shift;
  }
  return out;
}

/// HSV saturation: 0 for greys, 1 for full colours.
double saturation(std::uint32_t rgb) {
  std::uint32_t r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  std::uint32_t high = std::max({r, g, b}), low = std::min({r, g, b});
  return high == 0 ? 0 : static_cast<double>(high - low) / high;
}

}  // namespace

std::string hex_rgb(std::uint32_t rgb) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "#";
  for (int shift = 20; shift >= 0; shift -= 4) out += kHex[(rgb >> shift) & 15];
  return out;
}

double contrast_ratio(std::uint32_t a, std::uint32_t b) {
  double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::uint32_t shown_rgb(std::uint32_t rgb, bool dark) {
  std::uint32_t background = dark ? kDarkBackground : kLightBackground;
  std::uint32_t away = dark ? 0xFFFFFF : 0x000000;
  if (rgb & kForeground) return away;
  rgb &= 0xFFFFFF;
  double needed = kGreyContrast - (kGreyContrast - kColourContrast) * saturation(rgb);
  double now = contrast_ratio(rgb, background);
  if (now >= needed) return rgb;
  double wanted = needed * (kFloor + (1 - kFloor) * (now - 1) / (needed - 1));
  // The least move towards white (or black) that gives the contrast wanted.
  double lo = 0, hi = 1;
  for (int i = 0; i < 16; ++i) {
    double t = (lo + hi) / 2;
    (contrast_ratio(mix(rgb, away, t), background) >= wanted ? hi : lo) = t;
  }
  return mix(rgb, away, hi);
}

}  // namespace brimlo::render
