// bm_cm_transparency.h - transparency as one 32-bit value.
#pragma once

#include <cstdint>

/// The method sits in the top byte (0 by layer, 1 by block, 2 by alpha), the
/// alpha value (0 clear .. 255 opaque) in the low byte. The all-zero value is
/// the default: by layer.
class BmCmTransparency {
 public:
  enum transparencyMethod : std::uint8_t { kByLayer = 0, kByBlock = 1, kByAlpha = 2, kErrorValue = 3 };

  BmCmTransparency() = default;
  explicit BmCmTransparency(std::uint8_t alpha) { setAlpha(alpha); }

  transparencyMethod method() const { return static_cast<transparencyMethod>(value_ >> 24); }
  void setMethod(transparencyMethod method) { value_ = (std::uint32_t(method) << 24) | (value_ & 0xFFu); }
  std::uint8_t alpha() const { return std::uint8_t(value_ & 0xFFu); }
  void setAlpha(std::uint8_t alpha) { value_ = (std::uint32_t(kByAlpha) << 24) | alpha; }
  /// 0.0 opaque .. 1.0 clear, as users see it.
  double alphaPercent() const { return 1.0 - alpha() / 255.0; }
  void setAlphaPercent(double percent);

  bool isByLayer() const { return method() == kByLayer; }
  bool isByBlock() const { return method() == kByBlock; }
  bool isByAlpha() const { return method() == kByAlpha; }
  bool isInvalid() const { return method() > kByAlpha; }
  bool isSolid() const { return isByAlpha() && alpha() == 255; }
  bool isClear() const { return isByAlpha() && alpha() == 0; }

  std::uint32_t serializeOut() const { return value_; }
  void serializeIn(std::uint32_t value) { value_ = value; }

  friend bool operator==(BmCmTransparency a, BmCmTransparency b) { return a.value_ == b.value_; }
  friend bool operator!=(BmCmTransparency a, BmCmTransparency b) { return a.value_ != b.value_; }

 private:
  std::uint32_t value_ = 0;
};
