// mtext_columns.cpp - merging linked column MTEXTs into the MTEXT they continue.
#include "dxf/mtext_columns.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "db/access.h"
#include "db/store.h"
#include "db/xdata.h"
#include "dxf/current_form.h"
#include "dxf/names.h"
#include "dxf/object_fields.h"
#include "dxf/tag_edit.h"

namespace brimlo::dxf {

using db::Access;

namespace {

constexpr std::size_t kTextChunk = 250;  // bytes of text per group 3

std::string_view trimmed(std::string_view v) {
  while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\r')) v.remove_suffix(1);
  return v;
}

int int_of(std::string_view v) {
  v = trimmed(v);
  int value = 0;
  std::from_chars(v.data(), v.data() + v.size(), value);
  return value;
}

double real_of(std::string_view v) {
  v = trimmed(v);
  double value = 0;
  std::from_chars(v.data(), v.data() + v.size(), value);
  return value;
}

/// The column data of an MTEXT of an older file, from the host application's extended data.
struct Columns {
  int type = 0, count = 0;
  bool auto_height = false, reversed = false;
  std::string_view width = "0.0", gutter = "0.0", defined_height;
  std::vector<std::string_view> heights;
  std::vector<std::uint64_t> linked;
  /// The extended-data groups that hold them, [first, last] tag indices.
  std::vector<std::pair<std::size_t, std::size_t>> groups;
};

/// Reads the column info: pairs of a 1070 key and its value; key 50 has a count and that many heights.
void read_info(const std::vector<OutTag>& tags, std::size_t k, std::size_t end, Columns& c) {
  while (k + 1 < end) {
    int key = int_of(tags[k].value);
    std::string_view value = tags[k + 1].value;
    k += 2;
    switch (key) {
      case 75: c.type = int_of(value); break;
      case 76: c.count = int_of(value); break;
      case 78: c.reversed = int_of(value) != 0; break;
      case 79: c.auto_height = int_of(value) != 0; break;
      case 48: c.width = value; break;
      case 49: c.gutter = value; break;
      case 50:
        for (int n = int_of(value); n > 0 && k < end; --n) c.heights.push_back(tags[k++].value);
        break;
      default: break;
    }
  }
}

/// Finds the column groups in the extended data of the host application; false when it has none.
bool read_columns(const std::vector<OutTag>& tags, std::size_t xdata, Columns& c) {
  bool in_app = false, info = false;
  for (std::size_t i = xdata; i < tags.size(); ++i) {
    if (tags[i].code == 1001) in_app = tags[i].value == names::kHostAppUtf8;
    std::string_view v = tags[i].value;
    if (!in_app || tags[i].code != 1000 || !v.ends_with(names::kXdataGroupBegin)) continue;
    std::string_view group = v.substr(0, v.size() - names::kXdataGroupBegin.size());
    std::size_t end = i + 1;
    while (end < tags.size() && tags[end].code != 1001 &&
           !(tags[end].code == 1000 && tags[end].value.starts_with(group) && tags[end].value.ends_with(names::kXdataGroupEnd)))
      ++end;
    if (end == tags.size() || tags[end].code == 1001) return false;  // a group without its end
    if (group == names::kMTextColumnInfo) {
      read_info(tags, i + 1, end, c);
      info = true;
      c.groups.emplace_back(i, end);
    } else if (group == names::kMTextColumns) {
      for (std::size_t k = i + 1; k < end; ++k) {
        std::uint64_t h = 0;
        if (tags[k].code == 1005 && parse_handle(tags[k].value, h)) c.linked.push_back(h);
      }
      c.groups.emplace_back(i, end);
    } else if (group == names::kMTextDefinedHeight && end - i == 3) {
      c.defined_height = tags[i + 2].value;
    }
    i = end;
  }
  return info;
}

/// The MTEXT's text: its groups 3 and then 1 of the MTEXT subclass.
std::string text_of(const TagEdit& edit) {
  auto [b, e] = edit.range(names::kSubclassMText);
  std::string text;
  if (b == TagEdit::npos) return text;
  for (std::size_t i = b; i < e; ++i)
    if (edit.tags()[i].code == 3) text += edit.tags()[i].value;
  for (std::size_t i = b; i < e; ++i)
    if (edit.tags()[i].code == 1) text += edit.tags()[i].value;
  return text;
}

std::string_view value_in(const TagEdit& edit, std::size_t b, std::size_t e, int code, std::string_view fallback) {
  for (std::size_t i = b; i < e; ++i)
    if (edit.tags()[i].code == code) return edit.tags()[i].value;
  return fallback;
}

/// The column data as current files keep it, at the end of the MTEXT subclass.
std::vector<OutTag> embedded_object(TagEdit& edit, std::size_t b, std::size_t e, const Columns& c) {
  auto v = [&](int code, std::string_view fallback) { return value_in(edit, b, e, code, fallback); };
  auto own = [&](std::string s) { return edit.own(std::move(s)); };
  // The text direction: the x-axis vector, else the rotation in radians.
  std::string_view dx = v(11, ""), dy = v(21, "0.0"), dz = v(31, "0.0");
  if (dx.empty()) {
    double angle = real_of(v(50, "0"));
    dx = own(db::format_real(std::cos(angle)));
    dy = own(db::format_real(std::sin(angle)));
  }
  std::string_view defined = v(46, c.defined_height.empty() ? "0.0" : c.defined_height);
  bool manual = c.type == 2 && !c.auto_height;
  double width = real_of(c.width), gutter = real_of(c.gutter);
  double total_width = c.count * width + std::max(c.count - 1, 0) * gutter;
  double total_height = real_of(defined);
  if (manual) {
    total_height = 0;
    for (std::string_view h : c.heights) total_height = std::max(total_height, real_of(h));
  }
  std::vector<OutTag> out = {{101, names::kEmbeddedObject},
                             {70, "1"},
                             {10, dx},
                             {20, dy},
                             {30, dz},
                             {11, v(10, "0.0")},
                             {21, v(20, "0.0")},
                             {31, v(30, "0.0")},
                             {40, v(41, c.width)},
                             {41, defined},
                             {42, own(db::format_real(total_width))},
                             {43, own(db::format_real(total_height))},
                             {71, own(std::to_string(c.type))},
                             // Dynamic columns of automatic height count none: the text's length decides.
                             {72, own(std::to_string(c.type == 2 && c.auto_height ? 0 : c.count))},
                             {44, c.width},
                             {45, c.gutter},
                             {73, c.auto_height ? "1" : "0"},
                             {74, c.reversed ? "1" : "0"}};
  if (manual)
    for (std::string_view h : c.heights) out.push_back({46, h});
  return out;
}

/// Replaces the MTEXT's text groups by `text`: chunks of 3, the rest in 1, cut between UTF-8 characters.
void set_text(TagEdit& edit, std::size_t b, std::size_t e, const std::string& text) {
  auto& tags = edit.tags();
  std::size_t at = e;
  for (std::size_t i = e; i-- > b;)
    if (tags[i].code == 1 || tags[i].code == 3) {
      tags.erase(tags.begin() + static_cast<long>(i));
      at = i;
    }
  std::vector<OutTag> groups;
  std::string_view rest(edit.own(text));
  while (rest.size() > kTextChunk) {
    std::size_t cut = kTextChunk;
    while (cut > 0 && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80) --cut;
    groups.push_back({3, rest.substr(0, cut)});
    rest.remove_prefix(cut);
  }
  groups.push_back({1, rest});
  tags.insert(tags.begin() + static_cast<long>(std::min(at, tags.size())), groups.begin(), groups.end());
}

/// Drops the column groups from the extended data, and the application when nothing of it is left.
void drop_groups(TagEdit& edit, const Columns& c) {
  auto& tags = edit.tags();
  std::vector<std::pair<std::size_t, std::size_t>> groups = c.groups;
  std::sort(groups.rbegin(), groups.rend());
  for (auto [first, last] : groups)
    tags.erase(tags.begin() + static_cast<long>(first), tags.begin() + static_cast<long>(last) + 1);
  for (std::size_t i = edit.xdata_start(); i < tags.size(); ++i)
    if (tags[i].code == 1001 && tags[i].value == names::kHostAppUtf8 &&
        (i + 1 == tags.size() || tags[i + 1].code == 1001)) {
      tags.erase(tags.begin() + static_cast<long>(i));
      break;
    }
}

/// What became of an MTEXT: nothing to merge, columns merged into it, or left as it was.
enum class Merge { kNone, kMerged, kNotLoaded };

Merge merge(db::Store& store, BmDbObject& mtext, std::size_t& merged) {
  std::string_view span = Access::span(mtext);
  if (span.find(names::kMTextColumnInfo) == std::string_view::npos) return Merge::kNone;
  TagEdit edit(span);
  auto [b, e] = edit.range(names::kSubclassMText);
  Columns c;
  if (b == TagEdit::npos || !read_columns(edit.tags(), edit.xdata_start(), c)) return Merge::kNone;
  if (value_in(edit, b, e, 101, "") == names::kEmbeddedObject) return Merge::kNone;
  std::vector<BmDbObject*> columns;
  for (std::uint64_t h : c.linked) {
    BmDbObject* column = store.find(h);
    if (!column && store.contents().unloaded && store.contents().unloaded->holds(h)) return Merge::kNotLoaded;
    // Links to nothing, or to something else, have no text to give.
    if (column && !column->isErased() && Access::type(*column) == "MTEXT" && Access::owner(*column) == Access::owner(mtext))
      columns.push_back(column);
  }
  std::string text = text_of(edit);
  for (BmDbObject* column : columns) text += text_of(TagEdit(Access::span(*column)));
  drop_groups(edit, c);
  std::vector<OutTag> embedded = embedded_object(edit, b, e, c);
  auto& tags = edit.tags();
  tags.insert(tags.begin() + static_cast<long>(e), embedded.begin(), embedded.end());
  set_text(edit, b, e, text);
  Access::set_span(mtext, store.keep(edit.text(store.contents().style)));
  for (BmDbObject* column : columns) Access::set_erased(*column, true);
  merged += columns.size();
  // One linking none (its columns were empty) only changes form.
  return columns.empty() ? Merge::kNone : Merge::kMerged;
}

}  // namespace

void merge_mtext_columns(db::Store& store, std::vector<std::string>& notes) {
  std::size_t merged = 0, into = 0;
  store.for_each_object([&](BmDbObject& o) {
    if (o.isErased() || Access::type(o) != "MTEXT") return;
    Merge m = merge(store, o, merged);
    if (m == Merge::kMerged) ++into;
    if (m == Merge::kNotLoaded)
      notes.push_back("kept the columns of MTEXT " + format_handle(o.handle().value()) +
                      " as separate MTEXTs: some of them are not loaded");
  });
  if (into > 0)
    notes.push_back("merged " + current::count_of(merged, "column MTEXT", "column MTEXTs") + " into the " +
                    current::count_of(into, "MTEXT", "MTEXTs") + (into == 1 ? " it continues" : " they continue") +
                    ", as current files keep columns");
}

}  // namespace brimlo::dxf
