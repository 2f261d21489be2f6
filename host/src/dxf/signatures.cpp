// signatures.cpp - tells binary drawings and binary DXF from ASCII DXF.
#include <array>
#include <cctype>
#include <string_view>

#include "dxf/reader.h"

namespace brimlo::dxf {

namespace {
// Release signatures that binary drawing files carry in their first bytes.
constexpr std::array<std::string_view, 19> kReleases = {
    "MC0.0", "AC1.2", "AC1.40", "AC1.50", "AC2.10", "AC1001", "AC1002", "AC1003", "AC1004", "AC1006",
    "AC1009", "AC1012", "AC1014", "AC1015", "AC1018", "AC1021", "AC1024", "AC1027", "AC1032"};
// The tail of the 22-byte sentinel that opens a binary DXF file.
constexpr std::string_view kBinaryDxfTail = "Binary DXF\r\n\x1a";
}  // namespace

Brim::ErrorStatus sniff(std::string_view head) {
  if (head.size() >= 22 && head.substr(8, kBinaryDxfTail.size()) == kBinaryDxfTail) return Brim::eBinaryDxf;
  for (std::string_view release : kReleases)
    if (head.substr(0, release.size()) == release) return Brim::eDwgBinaryNotSupported;
  if (head.size() >= 6 && head[0] == 'A' && head[1] == 'C' && std::isdigit(static_cast<unsigned char>(head[2])) &&
      std::isdigit(static_cast<unsigned char>(head[3])) && std::isdigit(static_cast<unsigned char>(head[4])) &&
      std::isdigit(static_cast<unsigned char>(head[5])))
    return Brim::eUnknownBinaryDrawing;
  return Brim::eOk;
}

}  // namespace brimlo::dxf
