// The drawing view's SVG of model space: the shape of each entity kind, which
// layers show (off, frozen, layer 0 in blocks), effective colours, extents,
// block reference transforms, text decoding and bad input.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "db/access.h"
#include "db/store.h"
#include "db_fixture.h"
#include "render/aci_palette.h"
#include "render/linetype_pattern.h"
#include "render/scene_builder.h"
#include "render/svg_view.h"
#include "render/svg_writer.h"
#include "render/text_content.h"
#include "render/view_colours.h"

namespace {

using fixture::kModel;

/// An entity of model space (or of the block record `owner`): its opening and `body` pairs.
std::string entity(std::string_view type, std::string_view handle, std::string_view body, std::string_view layer = "0",
                   std::string_view owner = kModel, std::string_view extra = {}) {
  // The added newline closes the last pair, so `body` is passed without a trailing one. The result
  // can then be joined directly to the next entity or to the ENDBLK that `block` writes.
  return fixture::entity(type, handle, owner, layer, extra) + std::string(body) + "\n";
}

// Builds a LINE in the plane z = 0. `extra` goes into the common entity part, ahead of the
// AcDbLine marker, which is where pairs such as colour 62, linetype 6 or weight 370 belong.
std::string line(std::string_view handle, double x0, double y0, double x1, double y1, std::string_view layer = "0",
                 std::string_view owner = kModel, std::string_view extra = {}) {
  // std::to_string prints fixed notation with six decimals, so 0.5 becomes 0.500000 and 1e300
  // becomes a run of 301 digits before the point, not an exponent.
  auto n = [](double v) { return std::to_string(v); };
  return fixture::entity("LINE", handle, owner, layer, extra) + "100 AcDbLine\n10 " + n(x0) + "\n20 " + n(y0) +
         "\n30 0\n11 " + n(x1) + "\n21 " + n(y1) + "\n31 0\n";
}

/// A block definition with its base point.
std::string block(std::string_view record, std::string_view begin, std::string_view name, std::string_view contents,
                  double base_x = 0, double base_y = 0) {
  // `contents` must be empty or end in a newline, because the ENDBLK pair follows it directly.
  // ENDBLK takes a handle derived from `begin`, so callers leave a gap after it: with `begin` 191
  // the first entity inside is 193. Entities inside must also name `record` as their owner.
  return "0 BLOCK\n5 " + std::string(begin) + "\n330 " + std::string(record) + "\n100 AcDbEntity\n8 0\n" +
         "100 AcDbBlockBegin\n2 " + std::string(name) + "\n70 0\n10 " + std::to_string(base_x) + "\n20 " +
         std::to_string(base_y) + "\n30 0\n3 " + std::string(name) + "\n1\n" + std::string(contents) + "0 ENDBLK\n5 " +
         fixture::handle_after(begin, 1) + "\n330 " + std::string(record) + "\n100 AcDbEntity\n8 0\n100 AcDbBlockEnd\n";
}

// `body` carries the placement pairs: position 10/20/30, scales 41/42, rotation 50, and columns
// and rows 70/71 with spacings 44/45. `extra` holds the reference's own common properties, which
// ByBlock contents take over.
std::string insert(std::string_view handle, std::string_view name, std::string_view body, std::string_view layer = "0",
                   std::string_view owner = kModel, std::string_view extra = {}) {
  return entity("INSERT", handle, "100 AcDbBlockReference\n2 " + std::string(name) + "\n" + std::string(body), layer,
                owner, extra);
}

/// The content of a layer's group, or nothing when the layer has none.
std::optional<std::string> group(const std::string& svg, std::string_view layer) {
  // The closing quote is part of the search text, so asking for layer "O" does not find "On". The
  // name is compared as it stands in the SVG, which means a caller passes the escaped form, such
  // as A&amp;B.
  std::string open = "<g data-layer=\"" + std::string(layer) + "\"";
  std::size_t at = svg.find(open);
  if (at == std::string::npos) return std::nullopt;
  std::size_t begin = svg.find('>', at) + 1, pos = begin;
  // Groups may nest, so the first closing tag need not belong to this layer. Depth starts at 1 for
  // the tag already passed, rises at each opening tag and falls at each closing one. When no
  // further opening exists, next_open is npos, the largest value, and the closing branch is taken.
  // Running out of closing tags counts as no group.
  for (int depth = 1; depth > 0;) {
    std::size_t next_open = svg.find("<g", pos), next_close = svg.find("</g>", pos);
    if (next_close == std::string::npos) return std::nullopt;
    if (next_open < next_close) {
      ++depth;
      pos = next_open + 2;
    } else {
      --depth;
      pos = next_close + 4;
    }
  }
  // `pos` stands just past the matching closing tag, whose four characters are taken off again to
  // leave the inner markup alone.
  return svg.substr(begin, pos - 4 - begin);
}

/// The attribute of the first element that starts with `element`.
std::string attribute(const std::string& svg, std::string_view element, std::string_view name) {
  // A missing element or attribute yields a readable marker in place of a failure, so it appears
  // in the comparison message. Tests also expect the marker on purpose: "(no data-dashes)" is the
  // right answer for a drawing without dashes.
  std::size_t at = svg.find(element);
  if (at == std::string::npos) return "(no " + std::string(element) + ")";
  std::size_t end = svg.find('>', at);
  // The leading space ties the match to a whole attribute name, so that asking for `d` does not
  // stop inside `id`.
  std::string key = " " + std::string(name) + "=\"";
  std::size_t v = svg.find(key, at);
  // A match beyond the tag's closing bracket belongs to a later element and does not count for
  // this one.
  if (v == std::string::npos || v > end) return "(no " + std::string(name) + ")";
  v += key.size();
  return svg.substr(v, svg.find('"', v) - v);
}

/// The colours of the first element that starts with `element`, on the dark and on the light background.
std::string colours(const std::string& svg, std::string_view element) {
  // The style is expected to hold the dark colour and then the light one, as in
  // --d:#ff0000;--l:#ff0000. Each value is taken as seven characters, the hash and six digits,
  // after skipping the four characters of the first key and the five of the second, which includes
  // the semicolon.
  std::string style = attribute(svg, element, "style");
  std::size_t dark = style.find("--d:"), light = style.find(";--l:");
  if (dark == std::string::npos || light == std::string::npos) return "(no colours in " + style + ")";
  return style.substr(dark + 4, 7) + " " + style.substr(light + 5, 7);
}

// Reads a drawing assembled from fixture parts and renders its model space. The database stays in
// db_ after a render, so a test can edit it and render once more.
class RenderSvgTest : public fixture::DrawingTest {
 protected:
  // A drawing that could not be read gives an empty string, which then shows up as a missing group
  // in the calling test.
  std::string render(const fixture::Extra& extra) {
    read_drawing(extra);
    return db_ ? brimlo::render::model_space_svg(*db_) : std::string();
  }
  /// With the header's $LTSCALE and $LWDISPLAY set.
  std::string render(const fixture::Extra& extra, double ltscale, bool lwdisplay) {
    // Works on the finished drawing text, since the two header values are set by replacing the
    // fixture's $LWDISPLAY entry and not through Extra. The search text must match what the
    // fixture writes, character for character.
    std::string text = fixture::drawing(extra);
    std::string shown = "$LWDISPLAY\n290\n0\n";
    std::size_t at = text.find(shown);
    EXPECT_NE(at, std::string::npos);
    // The 9 pair that introduces $LWDISPLAY lies before the match and is kept. The replacement
    // therefore begins with the variable's name, gives its new value, and opens $LTSCALE with a 9
    // pair of its own.
    text.replace(at, shown.size(),
                 "$LWDISPLAY\n290\n" + std::string(lwdisplay ? "1" : "0") + "\n  9\n$LTSCALE\n 40\n" +
                     std::to_string(ltscale) + "\n");
    db_ = fixture::read(dir_, text);
    return db_ ? brimlo::render::model_space_svg(*db_) : std::string();
  }
};

// One layer for each state the tests need. A negative colour number marks a layer as off, flag 1
// as frozen. Teal has both an index and a true colour, 32896 = 0x008080, so a test can tell which
// one wins. A&B has a name that must be escaped in markup.
const std::string kLayers = fixture::layer_record("100", "On", {.color = 1}) +
                            fixture::layer_record("101", "Off", {.color = -2}) +
                            fixture::layer_record("102", "Frozen", {.flags = 1, .color = 3}) +
                            fixture::layer_record("103", "Teal", {.color = 4, .extra = "420 32896"}) +
                            fixture::layer_record("104", "A&B", {.color = 7});

// Shared by several tables. The tests of entity shapes and polyline widths look for `expected`
// anywhere inside the group, while the construction line test compares the whole group with it.
struct ShapeCase {
  const char* what;
  std::string entities;
  std::string expected;  ///< in layer 0's group
  std::string blocks = {}, block_records = {};
};

// Expected paths are in drawing coordinates with y upwards, because a surrounding group does the
// flip. For that reason sweep flag 1 means counter-clockwise here. Coordinates after the first are
// relative, a repeated command letter is dropped and so is a leading zero: the spline climbs from
// 0 to 4 in eight steps of .5.
TEST_F(RenderSvgTest, EachEntityKindDrawsItsShapeWhereItIs) {
  // Some results need working out. A normal of (0,0,-1) negates x, so the arc around (2,0) starts
  // at (-3,0) and sweeps the other way. A bulge of 1 is a half circle, so a chord of 2 gives
  // radius 1. SOLID stores its last two corners crosswise, and the polygon swaps them back. MTEXT
  // of height 1 has scale .014: its first baseline is 1/.014 = 71.4286 down, the next 5/3 of a
  // height further.
  const std::vector<ShapeCase> cases = {
      {"line", line("200", 0, 0, 10, 0), R"svg(<path d="M0 0h10"/>)svg"},
      {"circle", entity("CIRCLE", "200", "100 AcDbCircle\n10 5\n20 5\n30 0\n40 2"),
       R"svg(<path d="M7 5a2 2 0 0 1-4 0 2 2 0 0 1 4 0"/>)svg"},
      {"arc, counter-clockwise",
       entity("ARC", "200", "100 AcDbCircle\n10 0\n20 0\n30 0\n40 1\n100 AcDbArc\n50 0\n51 90"),
       R"svg(<path d="M1 0a1 1 0 0 1-1 1"/>)svg"},
      {"arc of a mirrored object plane",
       entity("ARC", "200", "100 AcDbCircle\n10 2\n20 0\n30 0\n40 1\n210 0\n220 0\n230 -1\n100 AcDbArc\n50 0\n51 90"),
       R"svg(<path d="M-3 0a1 1 0 0 0 1 1"/>)svg"},
      {"half an ellipse",
       entity("ELLIPSE", "200",
              "100 AcDbEllipse\n10 0\n20 0\n30 0\n11 2\n21 0\n31 0\n40 0.5\n41 0\n42 3.141592653589793"),
       R"svg(<path d="M2 0a2 1 0 0 1-4 0"/>)svg"},
      {"closed polyline with a bulge",
       entity("LWPOLYLINE", "200", "100 AcDbPolyline\n90 3\n70 1\n10 0\n20 0\n42 1\n10 2\n20 0\n10 2\n20 2"),
       R"svg(<path d="M0 0a1 1 0 0 1 2 0v2l-2-2z"/>)svg"},
      {"old-style 2D polyline", fixture::polyline("200", kModel, {"0", "0", "0"}), R"svg(<path d="M0 0l1 1 1 1"/>)svg"},
      {"spline of degree 1 through its control points",
       entity(
           "SPLINE", "200",
           "100 AcDbSpline\n70 8\n71 1\n72 4\n73 2\n74 0\n40 0\n40 0\n40 1\n40 1\n10 0\n20 0\n30 0\n10 0\n20 4\n30 0"),
       R"svg(<path d="M0 0v.5 .5 .5 .5 .5 .5 .5 .5"/>)svg"},
      {"text", fixture::text("200", kModel, "Hi"),
       R"svg(<text class="tz64" transform="matrix(.014 0 0 -.014 0 0)">Hi</text>)svg"},
      {"text turned a quarter, centred on its second point",
       entity("TEXT", "200", "100 AcDbText\n10 0\n20 0\n30 0\n40 2\n1 Up\n50 90\n72 1\n11 5\n21 5\n31 0\n100 AcDbText"),
       R"svg(<text class="tz65" transform="matrix(0 .028 .028 0 5 5)" text-anchor="middle">Up</text>)svg"},
      {"mtext lines without their formatting",
       entity("MTEXT", "200", "100 AcDbMText\n10 1\n20 2\n30 0\n40 1\n71 1\n1 {\\fArial|b1;Bold}\\Pnext"),
       R"svg(<tspan x="0" y="71.4286">Bold</tspan><tspan x="0" y="190.476">next</tspan>)svg"},
      {"point", entity("POINT", "200", "100 AcDbPoint\n10 3\n20 4\n30 0"), R"svg(<path class="pt" d="M3 4h0"/>)svg"},
      {"solid, corners crosswise",
       entity("SOLID", "200", "100 AcDbTrace\n10 0\n20 0\n30 0\n11 1\n21 0\n31 0\n12 0\n22 1\n32 0\n13 1\n23 1\n33 0"),
       R"svg(<polygon points="0 0 1 0 1 1 0 1"/>)svg"},
      {"face with its second edge hidden",
       entity("3DFACE", "200",
              "100 AcDbFace\n10 0\n20 0\n30 0\n11 1\n21 0\n31 0\n12 1\n22 1\n32 0\n13 0\n23 1\n33 0\n70 2"),
       R"svg(<path d="M0 0h1m0 1h-1v-1"/>)svg"},
      {"hatch with a polyline boundary, seed points left out",
       entity("HATCH", "200",
              "100 AcDbHatch\n10 0\n20 0\n30 0\n210 0\n220 0\n230 1\n2 SOLID\n70 1\n71 0\n91 1\n92 2\n72 0\n73 1\n"
              "93 3\n10 0\n20 0\n10 4\n20 0\n10 4\n20 3\n97 0\n75 0\n76 1\n98 1\n10 9\n20 9"),
       R"svg(<path d="M0 0h4v3l-4-3z"/>)svg"},
      {"hatch with line and arc edges",
       entity("HATCH", "200",
              "100 AcDbHatch\n10 0\n20 0\n30 0\n210 0\n220 0\n230 1\n2 SOLID\n70 1\n71 0\n91 1\n92 1\n93 2\n"
              "72 1\n10 0\n20 0\n11 2\n21 0\n72 2\n10 2\n20 1\n40 1\n50 270\n51 90\n73 1\n97 0\n75 0\n76 1\n98 0"),
       R"svg(<path d="M0 0h2a1 1 0 0 1 0 2"/>)svg"},
      {"dimension draws its block", entity("DIMENSION", "200", "100 AcDbDimension\n2 *D1\n10 0\n20 0\n30 0\n70 32"),
       R"svg(<path d="M0 0h3"/>)svg", block("190", "191", "*D1", line("193", 0, 0, 3, 0, "0", "190")),
       fixture::block_record("190", "*D1")},
  };
  // Each case builds a fresh drawing, which is why the tables can reuse handle 200 throughout.
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string svg = render({.block_records = c.block_records, .blocks = c.blocks, .entities = c.entities});
    std::optional<std::string> zero = group(svg, "0");
    // Must be an assertion, since the next line dereferences the optional. A failure here ends the
    // whole test, so the cases after it do not run.
    ASSERT_TRUE(zero) << svg;
    // A partial match is enough because some fragments, such as the MTEXT spans, sit inside a
    // larger element.
    EXPECT_NE(zero->find(c.expected), std::string::npos) << *zero;
  }
}

TEST_F(RenderSvgTest, EntitiesOfUnknownTypesAndInvisibleOnesAreLeftOut) {
  // The LINE is of a known type and is hidden by its pair 60 1 alone, so the two entities are left
  // out for different reasons.
  std::string svg = render({.entities = entity("OLEFRAME", "200", "100 AcDbOleFrame\n70 1\n90 0") +
                                        line("201", 0, 0, 1, 0, "0", kModel, "60 1")});
  // A layer with nothing to draw gets no group at all, not an empty one. The check after it
  // confirms that the document is still closed properly.
  EXPECT_FALSE(group(svg, "0")) << svg;
  EXPECT_NE(svg.find("</g></svg>"), std::string::npos);
}

struct Expect {
  std::string layer;
  std::optional<std::string> content;  ///< nothing: the layer has no group
};
// `expected` may list several layers, because one block reference can draw into its own layer and
// into those of its contents.
struct VisibilityCase {
  const char* what;
  std::string entities;
  std::vector<Expect> expected;
};

// The three lines of the block point in different directions, so the path alone tells which one
// was drawn: h1 comes from layer 0, v1 from On, and the downward one from Off must not appear.
TEST_F(RenderSvgTest, OnlyLayersThatAreOnAndThawedShow) {
  // Block "Blk": a line on layer 0 across, one on layer On up, one on layer Off down.
  std::string blk = block("190", "191", "Blk",
                          line("193", 0, 0, 1, 0, "0", "190") + line("194", 0, 0, 0, 1, "On", "190") +
                              line("195", 0, 0, 0, -1, "Off", "190"));
  // The cases separate off from frozen. Off acts on the layer each entity ends up on, so a
  // reference on Off still shows its line on On. Frozen on the reference's layer takes away the
  // whole reference, including that line.
  const std::vector<VisibilityCase> cases = {
      {"entities on layers off and frozen",
       line("200", 0, 0, 1, 0, "Off") + line("201", 0, 0, 1, 0, "Frozen") + line("202", 0, 0, 2, 0, "On"),
       {{"Off", {}}, {"Frozen", {}}, {"On", R"svg(<path d="M0 0h2"/>)svg"}}},
      {"a reference on a shown layer: layer-0 contents take its layer, others keep theirs",
       insert("200", "Blk", "10 0\n20 0\n30 0", "Teal"),
       {{"Teal", R"svg(<path d="M0 0h1"/>)svg"}, {"On", R"svg(<path d="M0 0v1"/>)svg"}, {"0", {}}, {"Off", {}}}},
      {"a reference on a layer that is off hides its layer-0 contents only",
       insert("200", "Blk", "10 0\n20 0\n30 0", "Off"),
       {{"Off", {}}, {"On", R"svg(<path d="M0 0v1"/>)svg"}, {"0", {}}}},
      {"a reference on a frozen layer hides all it draws",
       insert("200", "Blk", "10 0\n20 0\n30 0", "Frozen"),
       {{"Frozen", {}}, {"On", {}}, {"0", {}}}},
  };
  for (const VisibilityCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string svg = render({.layers = kLayers,
                              .block_records = fixture::block_record("190", "Blk"),
                              .blocks = blk,
                              .entities = c.entities});
    for (const Expect& e : c.expected) {
      SCOPED_TRACE(e.layer);
      std::optional<std::string> g = group(svg, e.layer);
      if (!e.content) {
        // The streamed dereference is evaluated only when the expectation fails, and then the
        // group exists, so it does not touch an empty optional.
        EXPECT_FALSE(g) << *g;
        continue;
      }
      ASSERT_TRUE(g) << svg;
      // Compares the entire group, so a stray shape from another layer fails the case as surely as
      // a missing one.
      EXPECT_EQ(*g, *e.content);
    }
  }
}

struct ColourCase {
  const char* what;
  std::string entities;
  std::string layer;
  std::string colours;  ///< on the dark and on the light background
};

// Covers the chain that decides a colour: the entity's true colour, its index, its layer and, for
// ByBlock, the reference around it. The result is then adapted to each of the two backgrounds.
TEST_F(RenderSvgTest, StrokesCarryTheEffectiveColour) {
  // The first line has colour 0, ByBlock; the second states no colour and so follows its layer. In
  // the last render of this test both must come to the same colour.
  std::string blk =
      block("190", "191", "Blk", line("193", 0, 0, 1, 0, "0", "190", "62 0") + line("194", 0, 0, 0, 1, "0", "190"));
  // The true colours are decimal in the drawing: 1193046 is 0x123456 and 16777215 is 0xFFFFFF.
  // Index 7 and true white look alike on the dark background but must stay apart: 7 turns black on
  // the light one, while true white is merely darkened to #8b8b8b.
  const std::vector<ColourCase> cases = {
      {"ByLayer", line("200", 0, 0, 1, 0, "On"), "On", "#ff0000 #ff0000"},
      {"ByLayer of a layer in true colour", line("200", 0, 0, 1, 0, "Teal"), "Teal", "#008080 #008080"},
      {"index colour, darker on the light background", line("200", 0, 0, 1, 0, "On", kModel, "62 3"), "On",
       "#00ff00 #00c200"},
      {"true colour over the index, lighter on the dark background",
       line("200", 0, 0, 1, 0, "On", kModel, "62 3\n420 1193046"), "On", "#4e6881 #123456"},
      {"index colour 7 follows the background", line("200", 0, 0, 1, 0, "On", kModel, "62 7"), "On", "#ffffff #000000"},
      {"true white does not", line("200", 0, 0, 1, 0, "On", kModel, "420 16777215"), "On", "#ffffff #8b8b8b"},
      {"ByBlock outside blocks is the foreground", line("200", 0, 0, 1, 0, "On", kModel, "62 0"), "On",
       "#ffffff #000000"},
      {"ByBlock takes the reference's colour", insert("200", "Blk", "10 0\n20 0\n30 0", "0", kModel, "62 5"), "0",
       "#4646ff #0000ff"},
  };
  for (const ColourCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string svg = render({.layers = kLayers,
                              .block_records = fixture::block_record("190", "Blk"),
                              .blocks = blk,
                              .entities = c.entities});
    std::optional<std::string> g = group(svg, c.layer);
    ASSERT_TRUE(g) << svg;
    // The colour is read from the layer group's own tag and is that of the strokes, not of the
    // layer: layer On is red, yet its line with index 3 gives a green group.
    EXPECT_EQ(colours(svg, "<g data-layer=\"" + c.layer + "\""), c.colours) << svg;
  }
  // Layer-0 entities of a reference on a layer take that layer's colour; ByBlock ones the reference's (ByLayer: the
  // same).
  std::string svg = render({.layers = kLayers,
                            .block_records = fixture::block_record("190", "Blk"),
                            .blocks = blk,
                            .entities = insert("200", "Blk", "10 0\n20 0\n30 0", "On")});
  // With equal colours the two lines share one path. After h1 the pen is at (1,0), and m-1 0 takes
  // it back to the origin for the second line.
  EXPECT_EQ(group(svg, "On"), R"svg(<path d="M0 0h1m-1 0v1"/>)svg") << svg;
  EXPECT_EQ(colours(svg, "<g data-layer=\"On\""), "#ff0000 #ff0000");
}

TEST(RenderSvgPalette, ColoursStandOffEitherBackground) {
  using brimlo::render::contrast_ratio;
  using brimlo::render::shown_rgb;
  for (bool dark : {true, false}) {
    std::uint32_t background = dark ? brimlo::render::kDarkBackground : brimlo::render::kLightBackground;
    // Starts at 1 and ends at 255 because 0 and 256 stand for ByBlock and ByLayer and are not
    // palette entries.
    for (int index = 1; index < 256; ++index) {
      std::uint32_t rgb = brimlo::render::aci_rgb(index), shown = shown_rgb(rgb, dark);
      SCOPED_TRACE(testing::Message() << "index " << index << (dark ? " on dark" : " on light"));
      EXPECT_GE(contrast_ratio(shown, background), 2.25);
      // Colours that stand off already keep their value.
      if (contrast_ratio(rgb, background) >= 4.5) {
        EXPECT_EQ(shown, rgb);
      }
    }
  }
  // The dark ones that nearly vanish on the dark background, and how they show there: the greys keep their order.
  const std::vector<std::pair<int, std::uint32_t>> lifted = {
      {5, 0x4646FF}, {250, 0x7A7A7A}, {251, 0x7E7E7E}, {252, 0x838383}, {8, 0x8A8A8A}};
  // The stored greys rise from index 250 to 252 and on to 8, and the shown values must rise in the
  // same order, from 0x7A to 0x8A. Lifting them all to one minimum would make them
  // indistinguishable.
  for (auto [index, rgb] : lifted) EXPECT_EQ(shown_rgb(brimlo::render::aci_rgb(index), true), rgb) << index;
  EXPECT_EQ(shown_rgb(brimlo::render::aci_rgb(1), true), 0xFF0000u);
  // kForeground is a marker that turns white or black with the background. It has to differ from
  // plain 0xFFFFFF, which keeps its identity as white and is only darkened on the light
  // background.
  EXPECT_EQ(shown_rgb(brimlo::render::kForeground, true), 0xFFFFFFu);
  EXPECT_EQ(shown_rgb(brimlo::render::kForeground, false), 0x000000u);
}

// Pins palette values before any adaptation to a background: index 5 is pure blue here, though it
// is shown lighter on dark. Numbers outside 1 to 255 fall back to white, as 0, 300 and -1 show.
TEST(RenderSvgPalette, IndexColoursOnADarkBackground) {
  const std::vector<std::pair<int, std::uint32_t>> cases = {
      {1, 0xFF0000},  {2, 0xFFFF00},   {5, 0x0000FF},   {7, 0xFFFFFF}, {8, 0x808080},   {10, 0xFF0000},
      {11, 0xFF7F7F}, {250, 0x333333}, {255, 0xFFFFFF}, {0, 0xFFFFFF}, {300, 0xFFFFFF}, {-1, 0xFFFFFF}};
  for (auto [index, rgb] : cases) EXPECT_EQ(brimlo::render::aci_rgb(index), rgb) << index;
}

TEST_F(RenderSvgTest, ViewBoxIsTheExtentsWithAMarginInFlippedCoordinates) {
  std::string svg = render({.entities = line("200", 0, 0, 100, 50)});
  // The margin is 2% of the longer side: 100 gives 2, so x runs from -2 over 104. With y flipped,
  // the top edge at 50 + 2 becomes -52, and the height is 50 + 4 = 54.
  EXPECT_EQ(attribute(svg, "<svg", "viewBox"), "-2 -52 104 54");
  EXPECT_NE(svg.find(R"svg(<g transform="scale(1,-1)">)svg"), std::string::npos);
  // Hidden entities do not count.
  svg = render({.layers = kLayers, .entities = line("200", 0, 0, 100, 50) + line("201", 0, 0, 500, 500, "Off")});
  EXPECT_EQ(attribute(svg, "<svg", "viewBox"), "-2 -52 104 54");
  // A circle counts with its whole outline.
  svg = render({.entities = entity("CIRCLE", "200", "100 AcDbCircle\n10 0\n20 0\n30 0\n40 50")});
  EXPECT_EQ(attribute(svg, "<svg", "viewBox"), "-52 -52 104 104");
  svg = render({});
  // An empty drawing is shown as if its extents were 0 to 100 both ways, so the view box still has
  // a usable size.
  EXPECT_EQ(attribute(svg, "<svg", "viewBox"), "-2 -102 104 104");
  EXPECT_EQ(svg.find("data-layer"), std::string::npos);
}

struct TransformCase {
  const char* what;
  std::string block_records, blocks, entities;
  std::string layer, expected;
};

// A block's contents are moved so that the base point lies at the origin, then scaled, turned and
// placed at the insertion point; nested references repeat this from the inside out. Expected paths
// are the final model space coordinates.
TEST_F(RenderSvgTest, BlockReferencesPlaceTheirBlocks) {
  // Inner: base (1,1), a unit line from its base; Outer: Inner at (10,0) turned a quarter.
  std::string records = fixture::block_record("180", "Inner") + fixture::block_record("190", "Outer");
  // Traced for the first case: Inner's line (1,1) to (2,1) becomes (0,0) to (1,0) after taking off
  // the base. Outer turns it a quarter and moves it to (10,0) to (10,1). The reference doubles
  // that and adds (100,100), giving (120,100) to (120,102).
  std::string blocks = block("180", "181", "Inner", line("183", 1, 1, 2, 1, "0", "180"), 1, 1) +
                       block("190", "191", "Outer", insert("193", "Inner", "10 10\n20 0\n30 0\n50 90", "0", "190"));
  // In the array the second column starts at x = 5, so the pen moves 4 on from the first line's
  // end. The y scale of -1 reverses the sweep flag of the arc. The attribute keeps its own
  // position x = 5 although the reference stands at 50, and since whole groups are compared, the
  // block's attribute definition must not be drawn as well.
  const std::vector<TransformCase> cases = {
      {"nested, scaled, turned, with a base point", records, blocks,
       insert("200", "Outer", "10 100\n20 100\n30 0\n41 2\n42 2"), "0", R"svg(<path d="M120 100v2"/>)svg"},
      {"arrayed in columns", records, blocks, insert("200", "Inner", "10 0\n20 0\n30 0\n70 2\n44 5"), "0",
       R"svg(<path d="M0 0h1m4 0h1"/>)svg"},
      {"mirrored: arcs turn the other way", fixture::block_record("180", "Arc"),
       block("180", "181", "Arc",
             entity("ARC", "183", "100 AcDbCircle\n10 0\n20 0\n30 0\n40 1\n100 AcDbArc\n50 0\n51 90", "0", "180")),
       insert("200", "Arc", "10 0\n20 0\n30 0\n42 -1"), "0", R"svg(<path d="M1 0a1 1 0 0 0-1-1"/>)svg"},
      {"attributes stand where they were placed", fixture::block_record("180", "Tag"),
       block("180", "181", "Tag", fixture::attdef("183", "180", "NO", "Number", "none")),
       insert("200", "Tag", "66 1\n10 50\n20 0\n30 0") +
           entity("ATTRIB", "201", "100 AcDbText\n10 5\n20 0\n30 0\n40 1\n1 12\n100 AcDbAttribute\n2 NO\n70 0", "0",
                  "200") +
           fixture::entity("SEQEND", "202", "200"),
       "0", R"svg(<text class="tz64" transform="matrix(.014 0 0 -.014 5 0)">12</text>)svg"},
  };
  for (const TransformCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string svg = render({.block_records = c.block_records, .blocks = c.blocks, .entities = c.entities});
    std::optional<std::string> g = group(svg, c.layer);
    ASSERT_TRUE(g) << svg;
    EXPECT_EQ(*g, c.expected);
  }
}

// Two blocks without a loop are read first, then the loop is made in memory. What keeps the second
// render from recursing without end is the depth limit, and the number of lines drawn shows where
// it stopped.
TEST_F(RenderSvgTest, ReferencesThatLoopStopAtTheNestingLimit) {
  // The reader refuses a block that contains itself; an edit could still make
  // one: Loop's reference to Other is turned into one to Loop.
  std::string svg = render(
      {.block_records = fixture::block_record("180", "Loop") + fixture::block_record("190", "Other"),
       .blocks = block("180", "181", "Loop",
                       line("183", 0, 0, 1, 0, "0", "180") + insert("184", "Other", "10 0\n20 1\n30 0", "0", "180")) +
                 block("190", "191", "Other", ""),
       .entities = insert("200", "Loop", "10 0\n20 0\n30 0")});
  auto& store = brimlo::db::store_of(*db_);
  // Handles in the drawing text are hexadecimal, so the reference written as 184 is looked up as
  // 0x184.
  auto* nested = BmDbBlockReference::cast(store.find(0x184));
  ASSERT_TRUE(nested);
  // 0x180 is Loop's own block record, so from here on Loop holds a reference to itself.
  brimlo::db::Access::block(*nested) = 0x180;
  svg = brimlo::render::model_space_svg(*db_);
  std::optional<std::string> g = group(svg, "0");
  ASSERT_TRUE(g) << svg;
  std::size_t lines = 0;
  // Each level draws Loop's unit line once, one unit higher than the level outside it. The pen has
  // to move between two lines, so each of them brings its own h1 and counting these counts the
  // levels.
  for (std::size_t at = g->find("h1"); at != std::string::npos; at = g->find("h1", at + 1)) ++lines;
  EXPECT_EQ(lines, static_cast<std::size_t>(brimlo::render::kMaxBlockDepth));
}

TEST(RenderSvgText, FormattingCodesGiveWayToTheCharactersShown) {
  using brimlo::render::mtext_lines;
  using brimlo::render::plain_text;
  // TEXT knows codes starting with %%, the \U+ form with four hexadecimal digits, and caret codes
  // such as ^I, the tab, shown as a blank. %%u switches underlining and leaves nothing behind;
  // three digits after %% are a decimal character code, so 065 is A.
  const std::vector<std::pair<std::string, std::string>> single = {
      {"50%%d", "50\u00B0"},    {"%%p0.5", "\u00B10.5"},
      {"%%c10", "\u230010"},    {"100%%%", "100%"},
      {"%%uUnder%%u", "Under"}, {"\\U+00E9t\\U+00E9", "\u00E9t\u00E9"},
      {"a^Ib", "a b"},          {"%%065", "A"}};
  for (const auto& [in, out] : single) EXPECT_EQ(plain_text(in), out) << in;
  // MTEXT codes with a value run up to their semicolon, and an unclosed one swallows the rest of
  // the text. \P ends a line, but one at the very end adds no empty line. In stacked text the
  // caret becomes a blank: 1/2 followed by 3^4 reads "1/23 4".
  const std::vector<std::pair<std::string, std::vector<std::string>>> multi = {
      {"{\\fArial|b1|i0;Bold} text", {"Bold text"}},
      {"one\\Ptwo\\P", {"one", "two"}},
      {"\\S1/2;\\S3^4;", {"1/23 4"}},
      {"\\A1;\\H2.5x;\\C1;\\W0.8;\\Q15;\\T2;red", {"red"}},
      {"a\\~b", {"a\u00A0b"}},
      {"\\{braces\\}\\\\", {"{braces}\\"}},
      {"\\Lunder\\l \\Oover\\o", {"under over"}},
      {"\\pxi-3,l3;item", {"item"}},
      {"unclosed \\H2", {"unclosed "}},
  };
  for (const auto& [in, out] : multi) EXPECT_EQ(mtext_lines(in), out) << in;
}

TEST_F(RenderSvgTest, NamesAndTextsAreEscaped) {
  // The text goes on layer 0 and the line on A&B, so the layer name in the attribute and the text
  // content are checked independently.
  std::string svg =
      render({.layers = kLayers, .entities = line("200", 0, 0, 1, 0, "A&B") + fixture::text("201", kModel, "x<y&z")});
  EXPECT_TRUE(group(svg, "A&amp;B")) << svg;
  EXPECT_NE(svg.find(">x&lt;y&amp;z</text>"), std::string::npos) << svg;
}

// Holds no expected output, because each case must leave the same result: the good line on its own
// layer.
struct BadCase {
  const char* what;
  std::string entities;
  std::string blocks = {}, block_records = {};
};

TEST_F(RenderSvgTest, BadInputIsSkippedAndTheRestDrawn) {
  // Each drawing holds one good line on layer On beside the bad entities.
  const std::string good = line("300", 0, 0, 10, 0, "On");
  // The cases aim at different stages: values that cannot be parsed or are not finite, counts that
  // must not be trusted for allocation or loops, and references that draw nothing useful. The
  // array asks for 10000 by 10000 copies, all at one point. The text literal is split after \x01
  // because a hexadecimal escape would otherwise take in the letter b that follows.
  const std::vector<BadCase> cases = {
      {"coordinates that are not numbers", entity("LINE", "200", "100 AcDbLine\n10 abc\n20 0\n30 0\n11 1\n21 x")},
      {"missing coordinates", entity("CIRCLE", "200", "100 AcDbCircle\n40 2") + entity("LINE", "201", "100 AcDbLine")},
      {"not finite", entity("CIRCLE", "200", "100 AcDbCircle\n10 nan\n20 0\n30 0\n40 2") +
                         entity("ARC", "201", "100 AcDbCircle\n10 0\n20 0\n30 0\n40 inf\n100 AcDbArc\n50 0\n51 90") +
                         line("202", 0, 0, 1e300, 0)},
      {"counts far beyond the data",
       entity("LWPOLYLINE", "200", "100 AcDbPolyline\n90 999999999\n70 0\n10 1\n20 0\n10 2") +
           entity("HATCH", "201", "100 AcDbHatch\n10 0\n20 0\n30 0\n91 99999999\n92 1\n93 99999999\n72 1\n10 0") +
           entity("SPLINE", "202", "100 AcDbSpline\n71 3\n72 99\n73 2\n40 0\n10 0\n20 0\n30 0\n10 1\n20 nan\n30 0")},
      {"an array of a hundred million copies", insert("200", "Dot", "10 0\n20 0\n30 0\n70 10000\n71 10000\n44 0\n45 0"),
       block("190", "191", "Dot", line("193", 0, 0, 0, 0, "0", "190")), fixture::block_record("190", "Dot")},
      {"a reference to a block that is missing and a zero scale",
       insert("200", "Nowhere", "10 0\n20 0\n30 0") + insert("201", "Dot", "10 0\n20 0\n30 0\n41 0"),
       block("190", "191", "Dot", line("193", 0, 0, 1, 0, "0", "190")), fixture::block_record("190", "Dot")},
      {"text with control characters and broken UTF-8", entity("TEXT", "200",
                                                               "100 AcDbText\n10 0\n20 0\n30 0\n40 1\n1 a\x01"
                                                               "b\xC3\n100 AcDbText")},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string svg = render(
        {.layers = kLayers, .block_records = c.block_records, .blocks = c.blocks, .entities = c.entities + good});
    ASSERT_GE(svg.size(), 6u);
    EXPECT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
    EXPECT_EQ(group(svg, "On"), R"svg(<path d="M0 0h10"/>)svg") << svg;
    // XML 1.0 cannot hold this control character, so one of them in the output would make the
    // whole SVG unreadable to a parser.
    EXPECT_EQ(svg.find('\x01'), std::string::npos);
    // 0xC3 opens a two-byte UTF-8 sequence. Left directly before the closing tag it would be an
    // incomplete character and spoil the document's encoding.
    EXPECT_EQ(svg.find("\xC3<"), std::string::npos);
  }
}

// The class is 64 plus the base-2 logarithm of the height rounded down, kept within 0 to 127. For
// 0.3 the logarithm is about -1.74, which rounds down to -2 and gives 62. Zero and negative
// heights have no logarithm and take class 0. These numbers appear in the SVG as the tz classes of
// text.
TEST(RenderSvgText, HeightClassesArePowersOfTwo) {
  struct Case {
    double height;
    int k;
  } cases[] = {{1.0, 64}, {1.99, 64}, {2.0, 65}, {0.5, 63}, {0.3, 62}, {1e30, 127}, {1e-30, 0}, {0.0, 0}, {-1.0, 0}};
  for (const Case& c : cases) EXPECT_EQ(brimlo::render::height_class(c.height), c.k) << c.height;
}

// In a linetype record a positive length is a dash, a negative one a gap and zero a dot. The
// result alternates dash and gap, starting with a dash, as SVG expects of a dash array. An empty
// result means a solid line.
TEST(RenderSvgLinetypes, DashArraysOfLinetypePatterns) {
  using brimlo::render::dash_array;
  auto record = [](const std::vector<fixture::Dash>& dashes) {
    return fixture::pairs(fixture::linetype_record("80", "L", {.dashes = dashes}));
  };
  // A leading gap joins the one at the end: 0.25 + 0.5 = 0.75. A pattern that ends with a dash
  // gets a closing gap of 0, since SVG repeats a list of odd length, which would swap dashes and
  // gaps on each second pass.
  const std::vector<std::pair<std::vector<fixture::Dash>, std::vector<double>>> cases = {
      {{{1.27}, {-0.254}}, {1.27, 0.254}},
      {{{2.5}, {-0.5}, {0}, {-0.5}}, {2.5, 0.5, 0, 0.5}},  // a dot
      {{{-0.5}, {1}, {-0.25}}, {1, 0.75}},                 // a gap first goes to the end
      {{{1}, {2}, {-0.5}, {-0.5}}, {3, 1}},                // elements of a kind in a row merge
      {{{1}, {-0.5}, {2}}, {1, 0.5, 2, 0}},                // ends with a dash: an even count
      {{{1}, {-0.5, "", "TEXT"}}, {1, 0.5}},               // a text's room stays a gap
      {{}, {}},                                            // continuous
      {{{1}}, {}},                                         // no gap: solid
  };
  for (const auto& [dashes, expected] : cases) {
    std::string text = record(dashes);
    EXPECT_EQ(dash_array(text), expected) << text;
  }
  // Damages one length in an otherwise good record. The pattern as a whole is then given up, and
  // the line is drawn solid rather than with the part that could be read.
  std::string bad = record({{1}, {-0.5}});
  bad.replace(bad.find("-0.5"), 4, "x");
  EXPECT_TRUE(dash_array(bad).empty()) << bad;
}

// `drawing` is a complete Extra because these cases vary layers, linetypes and blocks together. An
// empty `dashes` means that the root must not have the attribute.
struct StrokeCase {
  const char* what;
  fixture::Extra drawing;
  double ltscale;
  bool lwdisplay;
  std::string layer, expected;  ///< in the layer's group
  std::string dashes = {};      ///< the root's data-dashes
};

// Strokes are matched by linetype and weight. The lt0 class refers to the first entry of the
// root's data-dashes, which holds lengths already multiplied by the scales in force.
TEST_F(RenderSvgTest, LinetypesAndLineWeightsStrokeTheOutlines) {
  const std::string dashed = fixture::linetype_record("80", "DASHED", {.dashes = {{1.0}, {-0.25}}});
  // Weights in pair 370 are hundredths of a millimetre. The cases expect 50 to show as 2 pixels
  // and 100 as 4, while 25 comes to a single pixel and gets no stroke-width attribute.
  const std::string layers = fixture::layer_record("100", "Hidden", {.linetype = "DASHED", .extra = "370 50"}) +
                             fixture::layer_record("101", "Thick", {.extra = "370 100"}) +
                             fixture::layer_record("102", "Fine", {.extra = "370 25"});
  auto with = [&](std::string entities, std::string blocks = {}, std::string records = {}) {
    return fixture::Extra{
        .layers = layers, .linetypes = dashed, .block_records = records, .blocks = blocks, .entities = entities};
  };
  // Both properties defer to the reference: the linetype by the name ByBlock, the weight by the
  // value -2.
  std::string blk = block("190", "191", "Blk", line("193", 0, 0, 1, 0, "0", "190", "6 ByBlock\n370 -2"));
  // The scales multiply: the drawing's 4 times the entity's 0.5 turns the pattern 1, 0.25 into 2,
  // 0.5, and a reference scaled by 2 does the same. Weights stay hidden while the drawing's switch
  // is off, even though layer Hidden has one. Three lines with the middle one continuous give two
  // paths, as the third joins the first.
  const std::vector<StrokeCase> cases = {
      {"ByLayer linetype, weights hidden", with(line("200", 0, 0, 4, 0, "Hidden")), 1, false, "Hidden",
       R"svg(<path class="lt lt0" d="M0 0h4"/>)svg", "1 .25"},
      {"the drawing's and the entity's linetype scale", with(line("200", 0, 0, 4, 0, "Hidden", kModel, "48 0.5")), 4,
       false, "Hidden", R"svg(<path class="lt lt0" d="M0 0h4"/>)svg", "2 .5"},
      {"an entity's own linetype and a weight shown", with(line("200", 0, 0, 4, 0, "0", kModel, "6 DASHED\n370 50")), 1,
       true, "0", R"svg(<path class="lt lt0" stroke-width="2" d="M0 0h4"/>)svg", "1 .25"},
      {"Continuous over a dashed layer", with(line("200", 0, 0, 4, 0, "Hidden", kModel, "6 Continuous")), 1, false,
       "Hidden", R"svg(<path d="M0 0h4"/>)svg"},
      {"outlines of one stroke share a path, the strokes in the order they come",
       with(line("200", 0, 0, 4, 0, "Hidden") + line("201", 0, 1, 4, 1, "Hidden", kModel, "6 Continuous") +
            line("202", 0, 2, 4, 2, "Hidden")),
       1, false, "Hidden", R"svg(<path class="lt lt0" d="M0 0h4m-4 2h4"/><path d="M0 1h4"/>)svg", "1 .25"},
      {"the layer's weight; thin ones stay one pixel",
       with(line("200", 0, 0, 4, 0, "Thick") + line("201", 0, 0, 4, 0, "Fine")), 1, true, "Thick",
       R"svg(<path stroke-width="4" d="M0 0h4"/>)svg"},
      {"weights of a fine layer", with(line("201", 0, 0, 4, 0, "Fine")), 1, true, "Fine",
       R"svg(<path d="M0 0h4"/>)svg"},
      {"ByBlock takes the reference's, dashes scale with it",
       with(insert("200", "Blk", "10 0\n20 0\n30 0\n41 2\n42 2", "Hidden"), blk, fixture::block_record("190", "Blk")),
       1, true, "Hidden", R"svg(<path class="lt lt0" stroke-width="2" d="M0 0h2"/>)svg", "2 .5"},
  };
  for (const StrokeCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string svg = render(c.drawing, c.ltscale, c.lwdisplay);
    std::optional<std::string> g = group(svg, c.layer);
    ASSERT_TRUE(g) << svg;
    EXPECT_EQ(*g, c.expected) << svg;
    // The marker that `attribute` returns stands in for an empty expectation, so a dash list that
    // should not be there is caught too.
    EXPECT_EQ(attribute(svg, "<svg", "data-dashes"), c.dashes.empty() ? "(no data-dashes)" : c.dashes);
  }
}

// One width along the whole polyline can be a plain stroke; a width that changes along a segment
// needs a filled polygon, and segments without width remain ordinary outlines.
TEST_F(RenderSvgTest, PolylineWidths) {
  // Half the width goes to either side. From width 2 to 0 along x, the band starts at y = 1 and y
  // = -1 and meets at (4,0), so that point appears twice. In the third case the segment runs
  // upwards, so the offsets fall on x: 3 and 5 around 4. Old-style vertices without widths take
  // the pair 40/41 of their POLYLINE.
  const std::vector<ShapeCase> cases = {
      {"a constant width is one stroke of that width",
       entity("LWPOLYLINE", "200", "100 AcDbPolyline\n90 3\n70 0\n43 0.5\n10 0\n20 0\n10 4\n20 0\n10 4\n20 2"),
       R"svg(<path class="w" stroke-width=".5" d="M0 0h4v2"/>)svg"},
      {"widths that change make bands",
       entity("LWPOLYLINE", "200", "100 AcDbPolyline\n90 2\n70 0\n10 0\n20 0\n40 2\n41 0\n10 4\n20 0"),
       R"svg(<polygon points="0 1 4 0 4 0 0-1"/>)svg"},
      {"a segment without width beside a wide one",
       entity("LWPOLYLINE", "200", "100 AcDbPolyline\n90 3\n70 0\n10 0\n20 0\n10 4\n20 0\n40 2\n41 0\n10 4\n20 4"),
       R"svg(<polygon points="3 0 4 4 4 4 5 0"/><path d="M0 0h4"/>)svg"},
      {"an old-style polyline's default widths",
       entity("POLYLINE", "200", "100 AcDb2dPolyline\n66 1\n10 0\n20 0\n30 0\n70 0\n40 1\n41 1") +
           entity("VERTEX", "201", "100 AcDbVertex\n100 AcDb2dVertex\n10 0\n20 0\n30 0") +
           entity("VERTEX", "202", "100 AcDbVertex\n100 AcDb2dVertex\n10 0\n20 3\n30 0") +
           fixture::entity("SEQEND", "203", "200"),
       R"svg(<path class="w" stroke-width="1" d="M0 0v3"/>)svg"},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string svg = render({.entities = c.entities});
    std::optional<std::string> zero = group(svg, "0");
    ASSERT_TRUE(zero) << svg;
    EXPECT_NE(zero->find(c.expected), std::string::npos) << *zero;
  }
}

// These entities have no end of their own, so they are cut at the view's box. That box must come
// from the other entities first.
TEST_F(RenderSvgTest, ConstructionLinesAndRaysCrossTheExtents) {
  // The line makes the extents 0..10 by 0..10; the view's box reaches 0.2 beyond.
  const std::string box = line("300", 0, 0, 10, 10, "On");
  // The box runs from -0.2 to 10.2, so the horizontal line is 10.4 long and the ray downwards from
  // y = 5 is 5.2. The last ray starts at x = 50 and leads away from the box; the short line beside
  // it on layer 0 is there so that the group exists and can be compared.
  const std::vector<ShapeCase> cases = {
      {"a construction line across", entity("XLINE", "200", "100 AcDbXline\n10 5\n20 5\n30 0\n11 1\n21 0\n31 0") + box,
       R"svg(<path d="M-.2 5h10.4"/>)svg"},
      {"a ray from its base", entity("RAY", "200", "100 AcDbRay\n10 5\n20 5\n30 0\n11 0\n21 -1\n31 0") + box,
       R"svg(<path d="M5 5v-5.2"/>)svg"},
      {"a ray pointing away draws nothing beyond the box",
       entity("RAY", "200", "100 AcDbRay\n10 50\n20 5\n30 0\n11 1\n21 0\n31 0") + box + line("201", 0, 0, 1, 0),
       R"svg(<path d="M0 0h1"/>)svg"},
  };
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::string svg = render({.layers = kLayers, .entities = c.entities});
    std::optional<std::string> zero = group(svg, "0");
    ASSERT_TRUE(zero) << svg;
    EXPECT_EQ(*zero, c.expected);
    // The same box is expected in all three cases, which shows that even a ray's base at x = 50
    // does not widen it when there are other extents.
    EXPECT_EQ(attribute(svg, "<svg", "viewBox"), "-.2 -10.2 10.4 10.4");
  }
  // Alone, a ray runs from its base to the edge of the box the view shows around it.
  std::string svg = render({.entities = entity("RAY", "200", "100 AcDbRay\n10 5\n20 5\n30 0\n11 0\n21 -1\n31 0")});
  // With nothing else drawn the base point is the extents. A point has no size, so a margin of
  // 0.02 on each side makes a box 0.04 wide, and the ray covers the 0.02 from its base to the
  // lower edge.
  EXPECT_EQ(group(svg, "0"), R"svg(<path d="M5 5v-.02"/>)svg") << svg;
  EXPECT_EQ(attribute(svg, "<svg", "viewBox"), "4.98 -5.02 .04 .04");
}

TEST_F(RenderSvgTest, MtextWrapsAtItsReferenceWidth) {
  // Height 1: about 0.84 units a character; a width of 6 holds 7 of them.
  std::string svg = render({.entities = entity("MTEXT", "200",
                                               "100 AcDbMText\n10 0\n20 0\n30 0\n40 1\n41 6\n71 1\n"
                                               "1 one two three four\\Pfive")});
  std::optional<std::string> zero = group(svg, "0");
  ASSERT_TRUE(zero) << svg;
  // "one two" fills the seven characters exactly, while "three four" would need ten and is broken.
  // \P starts a new line whether or not there was room left.
  for (std::string line : {">one two<", ">three<", ">four<", ">five<"})
    EXPECT_NE(zero->find(line), std::string::npos) << line << " in " << *zero;
  using brimlo::render::wrap_lines;
  // The second column is the room in characters. Lines break at blanks, and the blank at the break
  // is dropped. A word longer than the room stays whole on its own line, and an empty line is kept
  // because it takes up height in the text.
  const std::vector<std::tuple<std::vector<std::string>, std::size_t, std::vector<std::string>>> cases = {
      {{"aa bb cc"}, 5, {"aa bb", "cc"}},
      {{"aa bb cc"}, 8, {"aa bb cc"}},
      {{"toolongword x"}, 4, {"toolongword", "x"}},
      {{"\u00e9\u00e9 \u00e9\u00e9"}, 5, {"\u00e9\u00e9 \u00e9\u00e9"}},  // characters, not bytes
      {{"a", ""}, 3, {"a", ""}},
  };
  // Every case has at least one input line, so front() can serve as its label.
  for (const auto& [in, columns, out] : cases) EXPECT_EQ(wrap_lines(in, columns), out) << in.front();
}

}  // namespace
