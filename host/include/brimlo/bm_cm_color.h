// bm_cm_color.h - an entity or layer colour: index, true colour or colour-book name.
#pragma once

#include <cstdint>
#include <string>

namespace BmCm {
enum ColorMethod : std::uint8_t {
  kByLayer = 0xC0,
  kByBlock = 0xC1,
  kByColor = 0xC2,  ///< true colour (24-bit RGB)
  kByACI = 0xC3,    ///< index colour 1..255
  kForeground = 0xC5,
  kNone = 0xC8,
};
}  // namespace BmCm

/// Index colours 0 (BYBLOCK), 1..255, 256 (BYLAYER); true colours; an
/// optional colour-book name (book and colour name) that travels with a true
/// colour.
class BmCmColor {
 public:
  BmCmColor() = default;  ///< BYLAYER
  explicit BmCmColor(BmCm::ColorMethod method);

  BmCm::ColorMethod colorMethod() const { return method_; }
  void setColorMethod(BmCm::ColorMethod method);
  bool isByLayer() const { return method_ == BmCm::kByLayer; }
  bool isByBlock() const { return method_ == BmCm::kByBlock; }
  bool isByColor() const { return method_ == BmCm::kByColor; }
  bool isByACI() const { return method_ == BmCm::kByACI; }
  bool isForeground() const { return method_ == BmCm::kForeground; }
  bool isNone() const { return method_ == BmCm::kNone; }

  /// 0..256; for a true colour, the nearest index colour.
  std::int16_t colorIndex() const;
  /// 0 gives BYBLOCK, 256 BYLAYER, 1..255 an index colour; others are refused.
  bool setColorIndex(std::int16_t index);

  bool setRGB(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
  std::uint8_t red() const;
  std::uint8_t green() const;
  std::uint8_t blue() const;
  /// 0x00RRGGBB of a true or index colour.
  std::uint32_t rgb() const;

  /// Colour-book names; an empty book name clears both.
  bool setNames(const wchar_t* colorName, const wchar_t* bookName);
  const std::wstring& colorName() const { return colorName_; }
  const std::wstring& bookName() const { return bookName_; }
  bool hasColorName() const { return !colorName_.empty(); }
  bool hasBookName() const { return !bookName_.empty(); }

  /// "BYLAYER", "BYBLOCK", "red" .. "white" for 1..7, the number for other
  /// index colours, "R,G,B" for a true colour, "BOOK$NAME" for a book colour.
  std::wstring colorNameForDisplay() const;

  friend bool operator==(const BmCmColor& a, const BmCmColor& b);
  friend bool operator!=(const BmCmColor& a, const BmCmColor& b) { return !(a == b); }

 private:
  BmCm::ColorMethod method_ = BmCm::kByLayer;
  std::int16_t index_ = 256;
  std::uint32_t rgb_ = 0;
  std::wstring colorName_;
  std::wstring bookName_;
};

/// RGB of an index colour 1..255 (the standard palette); 0 for others.
std::uint32_t bmcmIndexToRgb(int index);
/// The index colour 1..255 nearest to an RGB value.
int bmcmNearestIndex(std::uint32_t rgb);
