// svg_writer.cpp - writing the scene as SVG: coordinates as fixed-point
// numbers with as many decimals as the extents need, shapes grouped by layer
// and, within a layer, by colour. The outlines of one colour and stroke share
// path elements: a browser lays out and paints few long paths far faster
// than many short ones. Each colour group carries its colour for the dark
// and for the light background; the class "light" on the root shows the latter.
#include "render/svg_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "render/view_colours.h"

namespace brimlo::render {

namespace {

/// The class of the root element; the style rules apply under it only, so that
/// the document can sit inline in a page.
constexpr std::string_view kRootClass = "brimlo-drawing";
/// Shapes one path element holds at most.
constexpr std::size_t kShapesPerPath = 4096;
/// The font size of every text, in its own frame's units.
constexpr double kTextFontSize = 100;

class Out {
 public:
  Out(std::string& s, int decimals) : s_(s), decimals_(decimals), scale_(std::pow(10.0, decimals)) {}

  void raw(std::string_view text) { s_.append(text); }
  void ch(char c) { s_.push_back(c); }

  /// A coordinate in units of the last decimal written.
  std::int64_t units(double v) const {
    // Only radii of nearly straight arcs come near the limit; clamped, they stay nearly straight.
    double u = std::clamp(v * scale_, -9e18, 9e18);
    return std::llround(u);
  }
  /// A number given in those units, trailing zeros dropped; separated from a
  /// number before it by a space unless its sign separates it.
  void fixed(std::int64_t n) {
    char buf[32];
    char* end = buf + sizeof buf;
    char* p = end;
    bool negative = n < 0;
    std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
    int d = decimals_;
    while (d > 0 && u != 0 && u % 10 == 0) {
      u /= 10;
      --d;
    }
    if (u == 0) d = 0;
    for (int i = 0; i < d; ++i) {
      *--p = static_cast<char>('0' + u % 10);
      u /= 10;
    }
    if (d > 0) *--p = '.';
    // "0.5" is written ".5".
    if (u != 0 || d == 0) {
      do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
      } while (u != 0);
    }
    if (negative) *--p = '-';
    separate(*p);
    s_.append(p, static_cast<std::size_t>(end - p));
  }
  void coord(double v) { fixed(units(v)); }
  /// A factor or angle: six significant digits.
  void factor(double v) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
    std::string_view text = ec == std::errc() ? std::string_view(buf, static_cast<std::size_t>(end - buf)) : "0";
    if (text == "-0") text = "0";
    separate(text.front());
    if (text.starts_with("0.")) text.remove_prefix(1);
    if (text.starts_with("-0.")) {
      s_.push_back('-');
      text.remove_prefix(2);
    }
    s_.append(text);
  }

  void hex_colour(std::uint32_t rgb) {
    static constexpr char kHex[] = "0123456789abcdef";
    s_.push_back('#');
    for (int shift = 20; shift >= 0; shift -= 4) s_.push_back(kHex[(rgb >> shift) & 0xF]);
  }

  /// UTF-8 text with the XML specials escaped; characters XML cannot hold and
  /// broken sequences become U+FFFD.
  void escaped(std::string_view text, bool attribute) {
    for (std::size_t i = 0; i < text.size();) {
      auto c = static_cast<unsigned char>(text[i]);
      if (c < 0x80) {
        ++i;
        switch (c) {
          case '&':
            s_.append("&amp;");
            break;
          case '<':
            s_.append("&lt;");
            break;
          case '>':
            s_.append("&gt;");
            break;
          case '"':
            attribute ? s_.append("&quot;") : s_.append(1, '"');
            break;
          default:
            if (c < 0x20 && c != '\t')
              s_.append("\xEF\xBF\xBD");
            else
              s_.push_back(static_cast<char>(c));
        }
        continue;
      }
      std::size_t n = c >= 0xF0 && c < 0xF5 ? 4 : c >= 0xE0 && c < 0xF0 ? 3 : c >= 0xC2 && c < 0xE0 ? 2 : 0;
      bool ok = n > 0 && i + n <= text.size();
      for (std::size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
      if (ok && n == 3) {
        auto c1 = static_cast<unsigned char>(text[i + 1]);
        ok = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0) &&
             !(c == 0xEF && c1 == 0xBF && static_cast<unsigned char>(text[i + 2]) >= 0xBE);
      }
      if (ok && n == 4) {
        auto c1 = static_cast<unsigned char>(text[i + 1]);
        ok = !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);
      }
      if (ok) {
        s_.append(text.substr(i, n));
        i += n;
      } else {
        s_.append("\xEF\xBF\xBD");
        ++i;
      }
    }
  }

 private:
  void separate(char first) {
    if (s_.empty() || first == '-') return;
    char last = s_.back();
    if ((last >= '0' && last <= '9') || last == '.') s_.push_back(' ');
  }

  std::string& s_;
  int decimals_;
  double scale_;
};

/// Decimals that keep a millionth of the drawing's size, as long as the
/// largest coordinate still fits the fixed-point units.
int decimals_for(double size, double largest) {
  int d = size > 0 ? static_cast<int>(std::ceil(-std::log10(size * 1e-6))) : 3;
  if (largest > 0) d = std::min(d, static_cast<int>(std::floor(std::log10(1e15 / largest))));
  return std::clamp(d, 0, 9);
}

/// Path data of outlines: the first move absolute, everything after it
/// relative, worked out in fixed-point units so that rounding never adds up.
class PathData {
 public:
  explicit PathData(Out& out) : out_(out) {}

  void shape(const Scene& scene, const Item& item) {
    const double* n = scene.nums.data() + item.first;
    if (item.shape == Shape::kCircle) {
      std::int64_t r = out_.units(n[2]);
      move(out_.units(n[0]) + r, out_.units(n[1]));
      for (std::int64_t dx : {-2 * r, 2 * r}) {
        command('a');
        out_.fixed(r);
        out_.fixed(r);
        out_.raw(" 0 0 1");
        out_.fixed(dx);
        out_.fixed(0);
      }
      return;
    }
    for (std::uint32_t i = 0; i < item.count; ++i) {
      switch (scene.ops[item.first_op + i]) {
        case Op::kMove:
          move(out_.units(n[0]), out_.units(n[1]));
          n += 2;
          break;
        case Op::kLine:
          line(out_.units(n[0]), out_.units(n[1]));
          n += 2;
          break;
        case Op::kArc:
          command('a');
          out_.fixed(out_.units(n[0]));
          out_.fixed(out_.units(n[1]));
          out_.factor(n[2]);
          out_.raw(n[3] != 0 ? " 1" : " 0");
          out_.raw(n[4] != 0 ? " 1" : " 0");
          to(out_.units(n[5]), out_.units(n[6]));
          n += 7;
          break;
        case Op::kClose:
          out_.ch('z');
          last_ = 'z';
          x_ = start_x_;
          y_ = start_y_;
          break;
      }
    }
  }
  void point(const Scene& scene, const Item& item) {
    const double* n = scene.nums.data() + item.first;
    move(out_.units(n[0]), out_.units(n[1]));
    out_.raw("h0");
    last_ = 'h';
  }

 private:
  void move(std::int64_t x, std::int64_t y) {
    if (last_ == 0) {
      out_.ch('M');
      out_.fixed(x);
      out_.fixed(y);
    } else {
      out_.ch('m');
      out_.fixed(x - x_);
      out_.fixed(y - y_);
    }
    x_ = start_x_ = x;
    y_ = start_y_ = y;
    last_ = 'm';
  }
  /// A command letter, left out where it repeats.
  void command(char c) {
    if (last_ != c) out_.ch(c);
    last_ = c;
  }
  /// A line: across or up where it runs along an axis.
  void line(std::int64_t x, std::int64_t y) {
    if (y == y_ && x != x_) {
      command('h');
      out_.fixed(x - x_);
    } else if (x == x_ && y != y_) {
      command('v');
      out_.fixed(y - y_);
    } else {
      command('l');
      out_.fixed(x - x_);
      out_.fixed(y - y_);
    }
    x_ = x;
    y_ = y;
  }
  void to(std::int64_t x, std::int64_t y) {
    out_.fixed(x - x_);
    out_.fixed(y - y_);
    x_ = x;
    y_ = y;
  }

  Out& out_;
  std::int64_t x_ = 0, y_ = 0, start_x_ = 0, start_y_ = 0;
  char last_ = 0;
};

}  // namespace

int height_class(double height) {
  if (!(height > 0) || !std::isfinite(height)) return 0;
  return std::clamp(static_cast<int>(std::floor(std::log2(height))) + 64, 0, 127);
}

namespace {

void write_text(Out& out, const Scene& scene, const Item& item) {
  const double* n = scene.nums.data() + item.first;
  // Every text has the one font size of the style rule; its height goes into
  // its frame, which also counter-flips the view's y so that it reads upright.
  // Browsers then share one font for all texts.
  double k = n[6] / kTextFontSize;
  double largest = std::max({std::fabs(n[0]), std::fabs(n[1]), std::fabs(n[2]), std::fabs(n[3])});
  // The class names the power of two of its height, so that the view can leave out texts too small to read.
  out.raw("<text class=\"tz");
  out.raw(std::to_string(height_class(n[6] * std::hypot(n[2], n[3]))));
  out.raw("\" transform=\"matrix(");
  for (int i = 0; i < 4; ++i) {
    if (i) out.ch(' ');
    // What is left of a cosine of a right angle is written as the zero it is.
    out.factor(std::fabs(n[i]) < 1e-12 * largest ? 0.0 : n[i] * k);
  }
  out.ch(' ');
  out.coord(n[4]);
  out.ch(' ');
  out.coord(n[5]);
  out.raw(")\"");
  if (item.anchor != Anchor::kStart)
    out.raw(item.anchor == Anchor::kMiddle ? " text-anchor=\"middle\"" : " text-anchor=\"end\"");
  double first = n[7] / k, step = n[8] / k;
  if (item.count == 1) {
    if (first != 0) {
      out.raw(" y=\"");
      out.factor(first);
      out.ch('"');
    }
    out.ch('>');
    out.escaped(scene.lines[item.first_op], false);
  } else {
    out.ch('>');
    for (std::uint32_t i = 0; i < item.count; ++i) {
      out.raw("<tspan x=\"0\" y=\"");
      out.factor(first + step * i);
      out.raw("\">");
      out.escaped(scene.lines[item.first_op + i], false);
      out.raw("</tspan>");
    }
  }
  out.raw("</text>");
}

void write_polygon(Out& out, const Scene& scene, const Item& item) {
  const double* n = scene.nums.data() + item.first;
  out.raw("<polygon points=\"");
  for (std::uint32_t i = 0; i < 2 * item.count; ++i) out.coord(n[i]);
  out.raw("\"/>");
}

/// The opening of a path element of a stroke: dashes by class (the page
/// scales them to its zoom), line weights in pixels, polyline widths in
/// drawing units.
void open_path(Out& out, const Scene& scene, std::uint32_t stroke_index) {
  const Stroke& stroke = scene.strokes[stroke_index];
  out.raw("<path");
  if (stroke.width > 0) {
    // Drawn in drawing units, dashes too.
    out.raw(" class=\"w\" stroke-width=\"");
    out.factor(stroke.width);
    out.ch('"');
    if (stroke.dash >= 0) {
      out.raw(" stroke-dasharray=\"");
      for (double d : scene.dashes[static_cast<std::size_t>(stroke.dash)]) out.factor(d);
      out.ch('"');
    }
  } else {
    if (stroke.dash >= 0) {
      out.raw(" class=\"lt lt");
      out.raw(std::to_string(stroke.dash));
      out.ch('"');
    }
    if (stroke.weight > 0) {
      out.raw(" stroke-width=\"");
      out.raw(std::to_string(stroke.weight));
      out.ch('"');
    }
  }
  out.raw(" d=\"");
}

/// The shapes of one layer in one colour: fills, then outlines by stroke, then points, then texts.
void write_run(Out& out, const Scene& scene, const std::uint32_t* first, const std::uint32_t* last) {
  // Outlines by stroke, the strokes in the order of first use, each in drawing order.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> outlines;  // rank of the stroke, item
  std::unordered_map<std::uint32_t, std::uint32_t> rank_of;       // of the strokes after the first
  std::uint32_t first_stroke = 0;
  for (const std::uint32_t* it = first; it != last; ++it) {
    const Item& item = scene.items[*it];
    if (item.shape == Shape::kPolygon) write_polygon(out, scene, item);
    if (item.shape != Shape::kPath && item.shape != Shape::kCircle) continue;
    if (outlines.empty()) first_stroke = item.stroke;
    std::uint32_t rank =
        item.stroke == first_stroke
            ? 0
            : rank_of.emplace(item.stroke, static_cast<std::uint32_t>(rank_of.size() + 1)).first->second;
    outlines.emplace_back(rank, *it);
  }
  if (!rank_of.empty())
    std::stable_sort(outlines.begin(), outlines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::size_t in_stroke = 0;
  std::optional<PathData> outline;
  for (std::size_t i = 0; i < outlines.size(); ++i) {
    const Item& item = scene.items[outlines[i].second];
    bool new_stroke = i == 0 || item.stroke != scene.items[outlines[i - 1].second].stroke;
    if (in_stroke && (new_stroke || in_stroke == kShapesPerPath)) {
      out.raw("\"/>");
      in_stroke = 0;
    }
    if (in_stroke++ == 0) {
      open_path(out, scene, item.stroke);
      outline.emplace(out);
    }
    outline->shape(scene, item);
  }
  if (in_stroke) out.raw("\"/>");
  std::size_t in_path = 0;
  std::optional<PathData> data;
  for (const std::uint32_t* it = first; it != last; ++it) {
    const Item& item = scene.items[*it];
    if (item.shape != Shape::kPoint) continue;
    if (in_path == kShapesPerPath) {
      out.raw("\"/>");
      in_path = 0;
    }
    if (in_path++ == 0) {
      // A point is a zero-length stroke with round caps: a dot of one size at every zoom.
      out.raw("<path class=\"pt\" d=\"");
      data.emplace(out);
    }
    data->point(scene, item);
  }
  if (in_path) out.raw("\"/>");
  for (const std::uint32_t* it = first; it != last; ++it)
    if (scene.items[*it].shape == Shape::kText) write_text(out, scene, scene.items[*it]);
}

/// A group's colours for the dark and the light background, as the custom
/// properties the style rules read.
void colour_style(Out& out, std::uint32_t rgb) {
  out.raw(" style=\"--d:");
  out.hex_colour(shown_rgb(rgb, true));
  out.raw(";--l:");
  out.hex_colour(shown_rgb(rgb, false));
  out.ch('"');
}

}  // namespace

std::string svg_document(const Scene& scene) {
  Bounds b = scene.bounds;
  if (b.empty) b = {0, 0, kEmptyExtent, kEmptyExtent, false};
  double w = b.max_x - b.min_x, h = b.max_y - b.min_y;
  double size = std::max(w, h);
  if (!(size > 0)) size = 1;
  double margin = size * kMargin;
  double largest = std::max({std::fabs(b.min_x), std::fabs(b.max_x), std::fabs(b.min_y), std::fabs(b.max_y)});

  std::string s;
  s.reserve(48 * scene.items.size() + 1024);
  Out out(s, decimals_for(size, largest + margin));
  out.raw("<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"");
  out.raw(kRootClass);
  out.raw("\" viewBox=\"");
  out.coord(b.min_x - margin);
  out.ch(' ');
  out.coord(-(b.max_y + margin));
  out.ch(' ');
  out.coord(w + 2 * margin);
  out.ch(' ');
  out.coord(h + 2 * margin);
  out.ch('"');
  if (!scene.dashes.empty()) {
    // The dash patterns in drawing units, class ltK for the Kth.
    out.raw(" data-dashes=\"");
    for (std::size_t i = 0; i < scene.dashes.size(); ++i) {
      if (i) out.ch('|');
      for (std::size_t k = 0; k < scene.dashes[i].size(); ++k) {
        if (k) out.ch(' ');
        out.factor(scene.dashes[i][k]);
      }
    }
    out.ch('"');
  }
  out.raw("><style>");
  std::string root = "." + std::string(kRootClass);
  out.raw(root + "{background:" + hex_rgb(kDarkBackground) + "}" + root +
          ".light{background:" + hex_rgb(kLightBackground) + "}" + root + " g{stroke:var(--d);fill:var(--d)}" + root +
          ".light g{stroke:var(--l);fill:var(--l)}" + root + " *{vector-effect:non-scaling-stroke}" + root +
          " path{fill:none}" + root + " .w{vector-effect:none}" + root + " .lt{stroke-linecap:round}" + root +
          " text{stroke:none;font:" + std::to_string(static_cast<int>(kTextFontSize)) +
          "px sans-serif;white-space:pre;text-rendering:geometricPrecision}" + root +
          " .pt{stroke-width:3px;stroke-linecap:round}");
  out.raw("</style><g transform=\"scale(1,-1)\">");

  // Items by layer, each layer's in drawing order.
  std::vector<std::uint32_t> per_layer(scene.layers.size() + 1, 0);
  for (const Item& item : scene.items) ++per_layer[item.layer + 1];
  for (std::size_t i = 1; i < per_layer.size(); ++i) per_layer[i] += per_layer[i - 1];
  std::vector<std::uint32_t> order(scene.items.size());
  {
    std::vector<std::uint32_t> next(per_layer.begin(), per_layer.end() - 1);
    for (std::uint32_t i = 0; i < scene.items.size(); ++i) order[next[scene.items[i].layer]++] = i;
  }

  std::unordered_map<std::uint32_t, std::uint32_t> colour_rank;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> colours;  // rgb, count; in order of first use
  std::vector<std::uint32_t> sorted, starts;
  for (std::size_t layer = 0; layer < scene.layers.size(); ++layer) {
    std::uint32_t* first = order.data() + per_layer[layer];
    std::uint32_t* last = order.data() + per_layer[layer + 1];
    if (first == last) continue;
    colour_rank.clear();
    colours.clear();
    for (const std::uint32_t* it = first; it != last; ++it) {
      std::uint32_t rgb = scene.items[*it].rgb;
      auto [rank, added] = colour_rank.emplace(rgb, static_cast<std::uint32_t>(colours.size()));
      if (added) colours.emplace_back(rgb, 0);
      ++colours[rank->second].second;
    }
    // The layer's group carries its most used colour; the others have groups inside it.
    std::uint32_t main = 0;
    for (std::uint32_t i = 1; i < colours.size(); ++i)
      if (colours[i].second > colours[main].second) main = i;
    auto slot = [&](std::uint32_t rank) { return rank == main ? 0u : rank < main ? rank + 1 : rank; };
    starts.assign(colours.size() + 1, 0);
    for (std::uint32_t i = 0; i < colours.size(); ++i) starts[slot(i) + 1] = colours[i].second;
    for (std::size_t i = 1; i < starts.size(); ++i) starts[i] += starts[i - 1];
    if (colours.size() > 1) {
      sorted.assign(first, last);
      std::vector<std::uint32_t> fill(starts.begin(), starts.end() - 1);
      for (std::uint32_t item : sorted) first[fill[slot(colour_rank.find(scene.items[item].rgb)->second)]++] = item;
    }

    out.raw("<g data-layer=\"");
    out.escaped(scene.layers[layer], true);
    out.ch('"');
    colour_style(out, colours[main].first);
    out.ch('>');
    for (std::uint32_t s = 0; s < colours.size(); ++s) {
      const std::uint32_t* run_first = first + starts[s];
      const std::uint32_t* run_last = first + starts[s + 1];
      if (s > 0) {
        out.raw("<g");
        colour_style(out, scene.items[*run_first].rgb);
        out.ch('>');
      }
      write_run(out, scene, run_first, run_last);
      if (s > 0) out.raw("</g>");
    }
    out.raw("</g>");
  }
  out.raw("</g></svg>\n");
  return s;
}

}  // namespace brimlo::render
