// icon_parser.cpp - ICON blocks: a palette of characters and one picture of
// text rows per size.
#include <array>
#include <charconv>
#include <cstdio>
#include <map>

#include "resources/block_parsers.h"

namespace brimlo::res {

namespace {

constexpr long kMaxIconSize = 256;

using Rgba = std::array<std::uint8_t, 4>;
using Palette = std::map<wchar_t, Rgba>;

// '.' is kept out because image rows use it for a transparent pixel. The space and everything
// outside printable ASCII are refused as well.
bool is_palette_char(wchar_t c) { return c > L' ' && c < 0x7F && c != L'.'; }

// A character for an error message: printable ASCII in quotes, anything else by code, so that é
// reads U+00E9 and a control character stays visible.
std::string char_text(wchar_t c) {
  if (c > L' ' && c < 0x7F) return "'" + std::string(1, static_cast<char>(c)) + "'";
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
  return code;
}

// "#RRGGBB" or "#RRGGBBAA".
bool parse_colour(std::string_view word, Rgba& rgba) {
  if (word.size() != 7 && word.size() != 9) return false;
  if (word.front() != '#') return false;
  // Alpha starts at 255 and is overwritten only by the nine-character form, so "#FF0000" is opaque
  // red.
  rgba = {0, 0, 0, 255};
  // Digit pairs start at 1, 3 and 5, and also at 7 when the word has nine characters, which keeps
  // i within the four channels.
  for (std::size_t i = 0; 1 + 2 * i < word.size(); ++i) {
    const char* first = word.data() + 1 + 2 * i;
    auto [end, ec] = std::from_chars(first, first + 2, rgba[i], 16);
    // from_chars stops quietly at the first character that is not a digit, so "4G" would pass as 4
    // without the test of end.
    if (ec != std::errc() || end != first + 2) return false;
  }
  return true;
}

bool parse_colour_line(FieldReader& fields, Palette& palette) {
  std::wstring key;
  std::string colour;
  if (!fields.text("the character of the COLOR", key)) return false;
  if (key.size() != 1 || !is_palette_char(key[0]))
    return fields.fail("the character of a COLOR must be one printable ASCII character other than '.'");
  if (!fields.word("the colour (#RRGGBB or #RRGGBBAA)", colour) || !fields.end()) return false;
  Rgba rgba;
  if (!parse_colour(colour, rgba)) return fields.fail("'" + colour + "' is not a colour (#RRGGBB or #RRGGBBAA)");
  // try_emplace keeps the first colour, and its false result reveals the duplicate.
  if (!palette.try_emplace(key[0], rgba).second)
    return fields.fail("the character " + char_text(key[0]) + " already has a COLOR");
  return true;
}

// Reads one picture up to its own END and appends its pixels row by row, four bytes each in the
// order red, green, blue, alpha. Starting from an empty image, pixel (x, y) begins at byte (y *
// width + x) * 4, and a 2x2 image ends with 16 bytes. That layout depends on the exact checks of
// row length and row count.
bool parse_image(ParseContext& context, const SourceLine& opener, const Palette& palette, IconImage& image) {
  FieldReader header(opener, context);
  if (!header.number("the width of the IMAGE", 1, kMaxIconSize, image.width) ||
      !header.number("the height of the IMAGE", 1, kMaxIconSize, image.height) || !header.end())
    return false;
  std::string size = std::to_string(image.width) + "x" + std::to_string(image.height);
  int rows = 0;
  for (;;) {
    const SourceLine* line = nullptr;
    if (!context.next_in_block(opener, "IMAGE " + size, line)) return false;
    if (!line) break;
    FieldReader fields(*line, context, 0);
    std::wstring row;
    if (!fields.text("a row of the image", row) || !fields.end()) return false;
    // Tested before the row is added: with a height of 2, the third row arrives when rows is 2 and
    // is refused.
    if (rows == image.height)
      return fields.fail("the image " + size + " has more than " + std::to_string(rows) + " rows");
    if (static_cast<long>(row.size()) != image.width)
      return fields.fail("a row of the image " + size + " has " + std::to_string(row.size()) + " characters, not " +
                         std::to_string(image.width));
    for (std::size_t column = 0; column < row.size(); ++column) {
      // All zero, thus fully transparent, unless the palette supplies a colour; '.' keeps this
      // value.
      Rgba rgba = {0, 0, 0, 0};
      if (row[column] != L'.') {
        auto it = palette.find(row[column]);
        if (it == palette.end())
          return fields.fail("unknown palette character " + char_text(row[column]) + " in column " +
                             std::to_string(column + 1) + " of the row");
        rgba = it->second;
      }
      image.rgba.insert(image.rgba.end(), rgba.begin(), rgba.end());
    }
    ++rows;
  }
  // Too few rows show only at the end of the block, so the error points at the IMAGE line.
  if (rows != image.height)
    return context.fail(opener.number, "the image " + size + " has " + std::to_string(rows) + " rows, not " +
                                           std::to_string(image.height));
  return true;
}

}  // namespace

// Reads COLOR and IMAGE lines in any order, but an image is resolved against the palette as it
// stands when its rows are read, so a COLOR has to precede the images that use it. The icon enters
// the table only once the whole block has been accepted.
bool parse_icon(ParseContext& context, const SourceLine& opener, ResourceTable& table) {
  Icon icon;
  FieldReader fields(opener, context);
  if (!fields.number("the number of the ICON", kMinId, kMaxId, icon.id) || !fields.end()) return false;
  if (!context.define("icon", icon.id, opener.number)) return false;
  std::string name = "ICON " + std::to_string(icon.id);
  Palette palette;
  for (;;) {
    const SourceLine* line = nullptr;
    if (!context.next_in_block(opener, name, line)) return false;
    if (!line) break;
    // Index 0 makes the reader start at the keyword itself; the reader is then handed on, already
    // past COLOR, to parse_colour_line.
    FieldReader fields(*line, context, 0);
    std::string keyword;
    if (!fields.word("COLOR or IMAGE", keyword)) return false;
    if (keyword == "COLOR") {
      if (!parse_colour_line(fields, palette)) return false;
    } else if (keyword == "IMAGE") {
      IconImage image;
      if (!parse_image(context, *line, palette, image)) return false;
      // Width and height together identify an image: 16x16 and 16x32 may share an icon, two of
      // 16x16 may not.
      for (const auto& other : icon.images) {
        if (other.width == image.width && other.height == image.height)
          return context.fail(line->number, name + " already has an image of this size");
      }
      icon.images.push_back(std::move(image));
    } else {
      return fields.fail("unknown icon keyword '" + keyword + "'");
    }
  }
  if (icon.images.empty()) return context.fail(opener.number, name + " has no IMAGE");
  table.add_icon(std::move(icon));
  return true;
}

}  // namespace brimlo::res
