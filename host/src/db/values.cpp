// values.cpp - colours, line weights, status texts and reserved names.
#include <array>
#include <cmath>
#include <cstdio>

#include "brimlo/bm_cm_color.h"
#include "brimlo/bm_cm_transparency.h"
#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_line_weight.h"
#include "brimlo/brim_status.h"

// Turns codes into texts and colours: status messages, line weights, transparency, index and true
// colours, and reserved names. A BmCmColor holds a method, an index and an RGB value: setRGB()
// stores the nearest palette index beside the true colour, while rgb() takes the value of any
// other colour from the palette by its index. The palette is worked out on first use and only read
// afterwards.
const wchar_t* brimErrorStatusText(Brim::ErrorStatus status) {
  switch (status) {
// The empty wide literal joins with the list's text and makes the whole literal wide. Two statuses
// with the same value would not compile, as their case labels would clash.
#define BRIM_STATUS_TEXT(name, value, text) \
  case Brim::name:                          \
    return L"" text;
    BRIM_STATUS_LIST(BRIM_STATUS_TEXT)
#undef BRIM_STATUS_TEXT
  }
  return L"Unknown status";
}

// Only exact members pass, nothing is rounded: 9 is valid, 10 is not.
bool BmDb::isValidLineWeight(std::int32_t w) {
  static constexpr std::array<int, 27> kWeights = {0,  5,  9,  13, 15,  18,  20,  25,  30,  35,  40,  50,  53, 60,
                                                   70, 80, 90, 100, 106, 120, 140, 158, 200, 211, -1, -2, -3};
  for (int k : kWeights)
    if (k == w) return true;
  return false;
}

// The argument is a fraction from 0 to 1, clamped, and alpha runs the opposite way: 0 gives 255,
// 0.5 gives 128 and 1 gives 0.
void BmCmTransparency::setAlphaPercent(double percent) {
  if (percent < 0) percent = 0;
  if (percent > 1) percent = 1;
  setAlpha(static_cast<std::uint8_t>(std::lround((1.0 - percent) * 255.0)));
}

namespace {

// The index-colour palette, by rule: 1-9 fixed, 10-249 by hue in steps of 15
// degrees with five shades of two saturations each, 250-255 greys. Close to the
// palette CAD programs show; it serves to find a true colour's nearest index.
std::uint32_t palette_entry(int i) {
  static constexpr std::array<std::uint32_t, 10> kFirst = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                                           0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
  if (i >= 0 && i <= 9) return kFirst[i];
  if (i >= 250 && i <= 255) {
    static constexpr std::array<int, 6> kGrey = {51, 91, 132, 173, 214, 255};
    int g = kGrey[i - 250];
    return (std::uint32_t(g) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(g);
  }
  if (i < 10 || i > 249) return 0;
  // The integer division drops the shade digit on purpose: 10-19 share hue 0, 20-29 hue 15, and
  // 240-249 end at 345.
  double hue = ((i - 10) / 10) * 15.0;
  int shade = (i - 10) % 10;
  static constexpr std::array<double, 5> kValue = {1.0, 0.65, 0.5, 0.3, 0.15};
  // Shades go in pairs of equal value, the even one fully saturated and the odd one half: shade 3
  // has value 0.65 and saturation 0.5.
  double v = kValue[shade / 2];
  double s = (shade % 2 == 0) ? 1.0 : 0.5;
  // The usual HSV to RGB step: c is the strongest channel, x the second, and m lifts all three.
  // Index 30 has hue 30 and shade 0, so c = 1, x = 0.5, m = 0, which gives 0xFF8000.
  double c = v * s, x = c * (1 - std::fabs(std::fmod(hue / 60.0, 2) - 1)), m = v - c;
  double r = 0, g = 0, b = 0;
  if (hue < 60) { r = c; g = x; }
  else if (hue < 120) { r = x; g = c; }
  else if (hue < 180) { g = c; b = x; }
  else if (hue < 240) { g = x; b = c; }
  else if (hue < 300) { r = x; b = c; }
  else { r = c; b = x; }
  auto to8 = [](double f) { return static_cast<std::uint32_t>(std::lround(f * 255.0)); };
  return (to8(r + m) << 16) | (to8(g + m) << 8) | to8(b + m);
}

/// The palette worked out once: finding a nearest index compares all of it,
/// once for each true colour read.
std::uint32_t palette(int i) {
  // A function-local static is initialised once, even when several threads make the first call
  // together.
  static const std::array<std::uint32_t, 256> kTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (int index = 0; index < 256; ++index) table[index] = palette_entry(index);
    return table;
  }();
  return i >= 0 && i <= 255 ? kTable[i] : 0;
}

}  // namespace

// Index 0 and 256 (by block, by layer) have no colour of their own and give 0, the same value as
// black.
std::uint32_t bmcmIndexToRgb(int index) { return index >= 1 && index <= 255 ? palette(index) : 0; }

int bmcmNearestIndex(std::uint32_t rgb) {
  int best = 7;
  long best_d = -1;
  for (int i = 1; i <= 255; ++i) {
    std::uint32_t p = palette(i);
    // Signed differences are needed, as unsigned channels would wrap when the palette's is the
    // smaller.
    long dr = long(p >> 16) - long(rgb >> 16 & 0xFF), dg = long(p >> 8 & 0xFF) - long(rgb >> 8 & 0xFF),
         db = long(p & 0xFF) - long(rgb & 0xFF);
    long d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the lowest index on a tie: pure red matches both 1 and 10
    // exactly and gives 1.
    if (best_d < 0 || d < best_d) { best_d = d; best = i; }
  }
  return best;
}

BmCmColor::BmCmColor(BmCm::ColorMethod method) { setColorMethod(method); }

void BmCmColor::setColorMethod(BmCm::ColorMethod method) {
  method_ = method;
  switch (method) {
    case BmCm::kByLayer: index_ = 256; break;
    case BmCm::kByBlock: index_ = 0; break;
    // An index already in 1-255 survives; coming from by layer (256) or by block (0) it becomes 7.
    case BmCm::kByACI: if (index_ < 1 || index_ > 255) index_ = 7; break;
    case BmCm::kForeground: index_ = 7; break;
    default: break;
  }
  // Only true colours carry names. rgb_ may stay, since rgb() reads it for kByColor alone.
  if (method != BmCm::kByColor) {
    colorName_.clear();
    bookName_.clear();
  }
}

std::int16_t BmCmColor::colorIndex() const { return index_; }

bool BmCmColor::setColorIndex(std::int16_t index) {
  // An index out of range changes nothing.
  if (index < 0 || index > 256) return false;
  method_ = index == 0 ? BmCm::kByBlock : index == 256 ? BmCm::kByLayer : BmCm::kByACI;
  index_ = index;
  rgb_ = 0;
  colorName_.clear();
  bookName_.clear();
  return true;
}

bool BmCmColor::setRGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  method_ = BmCm::kByColor;
  rgb_ = (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | b;
  index_ = static_cast<std::int16_t>(bmcmNearestIndex(rgb_));
  colorName_.clear();
  bookName_.clear();
  return true;
}

std::uint32_t BmCmColor::rgb() const { return method_ == BmCm::kByColor ? rgb_ : bmcmIndexToRgb(index_); }
std::uint8_t BmCmColor::red() const { return static_cast<std::uint8_t>(rgb() >> 16); }
std::uint8_t BmCmColor::green() const { return static_cast<std::uint8_t>(rgb() >> 8); }
std::uint8_t BmCmColor::blue() const { return static_cast<std::uint8_t>(rgb()); }

// Names belong to true colours only. Both are needed: if either is null or empty, both are
// cleared, and that still counts as success.
bool BmCmColor::setNames(const wchar_t* colorName, const wchar_t* bookName) {
  if (method_ != BmCm::kByColor) return false;
  if (!bookName || !*bookName || !colorName || !*colorName) {
    colorName_.clear();
    bookName_.clear();
    return true;
  }
  colorName_ = colorName;
  bookName_ = bookName;
  return true;
}

std::wstring BmCmColor::colorNameForDisplay() const {
  static const wchar_t* kNames[] = {L"", L"red", L"yellow", L"green", L"cyan", L"blue", L"magenta", L"white"};
  switch (method_) {
    case BmCm::kByLayer: return L"BYLAYER";
    case BmCm::kByBlock: return L"BYBLOCK";
    case BmCm::kNone: return L"None";
    case BmCm::kForeground: return L"Foreground";
    case BmCm::kByColor:
      // A named colour shows as book$colour, an unnamed one as its channels, such as 255,128,0.
      if (!bookName_.empty()) return bookName_ + L"$" + colorName_;
      return std::to_wstring(red()) + L"," + std::to_wstring(green()) + L"," + std::to_wstring(blue());
    default:
      if (index_ >= 1 && index_ <= 7) return kNames[index_];
      return std::to_wstring(index_);
  }
}

// True colours compare by value and names, others by method and index, so index 7 and the
// foreground colour differ although both hold 7.
bool operator==(const BmCmColor& a, const BmCmColor& b) {
  if (a.method_ != b.method_) return false;
  if (a.method_ == BmCm::kByColor) return a.rgb_ == b.rgb_ && a.colorName_ == b.colorName_ && a.bookName_ == b.bookName_;
  return a.index_ == b.index_;
}

const wchar_t* bmdbGetReservedString(BmDb::reservedStringEnumType kind, bool localized) {
  // The file form of each name, and its form for display.
  static const wchar_t* const kGlobal[] = {L"ByLayer", L"ByBlock", L"None",    L"Continuous", L"Standard", L"Normal",
                                           L"Defpoints", L"ByLineweightDefault", L"Missing", L"ByColor", L"Model",
                                           L"Global"};
  static const wchar_t* const kLocal[] = {L"ByLayer", L"ByBlock", L"None",    L"Continuous", L"Standard", L"Normal",
                                          L"Defpoints", L"Default", L"Missing", L"ByColor", L"Model", L"Global"};
  // The kind indexes both arrays directly, so their order has to follow the enum and a new kind
  // needs an entry in each.
  if (kind < 0 || kind >= BmDb::kReservedStringCount) return L"";
  return localized ? kLocal[kind] : kGlobal[kind];
}

// One object serves every caller and stays owned here; callers must not delete it.
BmDbHostApplicationServices* bmdbHostApplicationServices() {
  static BmDbHostApplicationServices services;
  return &services;
}
