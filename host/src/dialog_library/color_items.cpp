// color_items.cpp - colour entries and the recently used colours.
#include "dialog_library/color_items.h"

#include <algorithm>

namespace brimlo::uilib {

namespace {

// Packs a colour into one integer for item data, names it for display, and keeps one list of
// recent colours for the whole process. The packed form also decides whether two colours are the
// same, so details it does not carry make no difference.
std::vector<BmCmColor>& recent() {
  static std::vector<BmCmColor> colors;
  return colors;
}

bool same_color(const BmCmColor& a, const BmCmColor& b) { return pack_color(a) == pack_color(b); }

}  // namespace

std::uintptr_t pack_color(const BmCmColor& color) {
  std::uintptr_t method = static_cast<std::uintptr_t>(color.colorMethod()) << 24;
  // unpack_color expects red in bits 16 to 23, so 10,20,30 has to travel as 0x0A141E below the
  // method byte.
  if (color.isByColor()) return method | color.rgb();
  // The unsigned cast stops a negative index from spreading its sign bits over the method;
  // unpack_color casts it back to signed.
  if (color.isByACI()) return method | static_cast<std::uint16_t>(color.colorIndex());
  return method;
}

BmCmColor unpack_color(std::uintptr_t data) {
  BmCmColor color;
  auto method = static_cast<BmCm::ColorMethod>((data >> 24) & 0xFF);
  if (method == BmCm::kByColor) {
    color.setRGB((data >> 16) & 0xFF, (data >> 8) & 0xFF, data & 0xFF);
  } else if (method == BmCm::kByACI) {
    color.setColorIndex(static_cast<std::int16_t>(data & 0xFFFF));
  } else {
    color.setColorMethod(method);
  }
  return color;
}

std::wstring color_item_text(const BmCmColor& color) {
  static const wchar_t* const kNames[] = {L"Red", L"Yellow", L"Green", L"Cyan", L"Blue", L"Magenta", L"White"};
  if (color.isByLayer()) return L"ByLayer";
  if (color.isByBlock()) return L"ByBlock";
  if (color.isByColor())
    return L"RGB " + std::to_wstring(color.red()) + L"," + std::to_wstring(color.green()) + L"," +
           std::to_wstring(color.blue());
  int index = color.colorIndex();
  // Index 1 is "Red" at position 0 and index 7 is "White"; 8 becomes "Colour 8".
  if (index >= 1 && index <= 7) return kNames[index - 1];
  return L"Colour " + std::to_wstring(index);
}

std::vector<BmCmColor> standard_colors() {
  std::vector<BmCmColor> colors(7);
  for (int i = 0; i < 7; ++i) colors[i].setColorIndex(static_cast<std::int16_t>(i + 1));
  return colors;
}

bool is_standard_color(const BmCmColor& color) {
  return color.isByACI() && color.colorIndex() >= 1 && color.colorIndex() <= 7;
}

const std::vector<BmCmColor>& recent_colors() { return recent(); }

void note_recent_color(const BmCmColor& color) {
  if (!(color.isByACI() || color.isByColor()) || is_standard_color(color)) return;
  std::vector<BmCmColor>& colors = recent();
  // Erasing an equal colour first makes a repeated one move to the front instead of appearing
  // twice.
  std::erase_if(colors, [&](const BmCmColor& c) { return same_color(c, color); });
  // The round trip stores only what item data can carry, so a listed colour equals what its entry
  // unpacks to.
  colors.insert(colors.begin(), unpack_color(pack_color(color)));
  // New colours enter at the front, so the cut removes the oldest.
  if (colors.size() > kMaxRecentColors) colors.resize(kMaxRecentColors);
}

void clear_recent_colors() { recent().clear(); }

}  // namespace brimlo::uilib
