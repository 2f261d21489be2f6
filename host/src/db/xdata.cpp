// xdata.cpp - extended data between its file form (tags) and result-buffer chains.
#include "db/xdata.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "db/access.h"
#include "db/format.h"
#include "support/text.h"

namespace brimlo::db {

namespace {

// Converts extended data between a flat list of tagged items, whose values are text, and linked
// result buffers. An item with code 1001 opens an application's group, and the items up to the
// next 1001 belong to it; the functions that select or replace groups rely on that order.
// merge_chain reads and checks a whole chain, then hands each group to replace_group.
// Access::xdata_items and own_xdata use the item list an object already holds, and parse the items
// from its file span when it holds none.
bool is_real(int code) { return code >= 1040 && code <= 1042; }
bool is_text(int code) { return code == 1000 || code == 1001 || code == 1002 || code == 1003 || code == 1005; }

// The copy comes from malloc, so it has to be released with free. A failed allocation gives null,
// and xdata_to_chain then stores a null string.
wchar_t* dup(std::wstring_view text) {
  auto* out = static_cast<wchar_t*>(std::malloc((text.size() + 1) * sizeof(wchar_t)));
  if (!out) return nullptr;
  std::wmemcpy(out, text.data(), text.size());
  out[text.size()] = L'\0';
  return out;
}

}  // namespace

std::string format_real(double v) {
  // The shortest text that reads back as the same double (16 digits may not).
  char buf[40];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  std::string s(buf, res.ptr);
  // to_chars writes 1.0 as "1", which gets ".0" here. Text with an exponent such as "1e+20" stays
  // as it is, and the 'n' in the set does the same for "inf" and "nan".
  if (s.find_first_of(".eEn") == std::string::npos) s += ".0";
  return s;
}

resbuf* xdata_to_chain(const std::vector<XdataItem>& items, const wchar_t* app) {
  // The head on the stack lets the first buffer be linked like the others. Only head.rbnext leaves
  // the function, so the result is null when no item was taken.
  resbuf head{};
  resbuf* tail = &head;
  bool take = app == nullptr;
  for (const XdataItem& item : items) {
    // Each 1001 item switches taking on or off for the items after it. With a null app this test
    // never runs and take stays true.
    if (item.code == 1001 && app) take = text::equal_ignoring_case(text::widen(item.value), app);
    if (!take) continue;
    resbuf* rb = bmutNewRb(item.code);
    if (!rb) break;
    if (is_text(item.code)) {
      rb->resval.rstring = dup(text::widen(item.value));
    } else if (item.code == 1004) {
      // Two hex digits make one byte: "0AFF" gives n = 2 and the bytes 10 and 255.
      std::size_t n = item.value.size() / 2;
      rb->resval.rbinary.clen = static_cast<short>(n);
      rb->resval.rbinary.buf = static_cast<char*>(std::malloc(n ? n : 1));
      for (std::size_t i = 0; i < n; ++i)
        rb->resval.rbinary.buf[i] = static_cast<char>(std::strtol(item.value.substr(2 * i, 2).c_str(), nullptr, 16));
    } else if (is_xdata_point(item.code)) {
      // The zeros stand in for coordinates that the text lacks: "1.0\n2.0" is read as (1, 2, 0).
      double p[3] = {0, 0, 0};
      std::sscanf(item.value.c_str(), "%lf\n%lf\n%lf", &p[0], &p[1], &p[2]);
      std::memcpy(rb->resval.rpoint, p, sizeof p);
    } else if (is_real(item.code)) {
      rb->resval.rreal = std::strtod(item.value.c_str(), nullptr);
    } else if (item.code == 1070) {
      rb->resval.rint = static_cast<short>(std::strtol(item.value.c_str(), nullptr, 10));
    } else if (item.code == 1071) {
      rb->resval.rlong = static_cast<std::int32_t>(std::strtoll(item.value.c_str(), nullptr, 10));
    }
    tail->rbnext = rb;
    tail = rb;
  }
  return head.rbnext;
}

Brim::ErrorStatus merge_chain(std::vector<XdataItem>& items, const resbuf* chain, std::vector<std::wstring>& apps) {
  // Split the chain into groups per application.
  struct Group {
    std::wstring app;
    std::vector<XdataItem> items;
  };
  // The groups are collected apart from items, and each eBadXdata return comes before the loop
  // that applies them. A refused chain therefore leaves items and apps untouched.
  std::vector<Group> groups;
  for (const resbuf* rb = chain; rb; rb = rb->rbnext) {
    int code = rb->restype;
    if (code == 1001) {
      if (!rb->resval.rstring || !*rb->resval.rstring) return Brim::eBadXdata;
      groups.push_back({rb->resval.rstring, {{1001, text::narrow(rb->resval.rstring)}}});
      continue;
    }
    // A value ahead of the first 1001 has no application to belong to, so the chain is refused.
    // Codes inside the range but without a branch below, such as 1020, are refused by the last
    // else.
    if (groups.empty() || code < 1000 || code > 1071) return Brim::eBadXdata;
    XdataItem item{code, {}};
    if (is_text(code)) {
      if (!rb->resval.rstring) return Brim::eBadXdata;
      item.value = text::narrow(rb->resval.rstring);
      if (code == 1002 && item.value != "{" && item.value != "}") return Brim::eBadXdata;
    } else if (code == 1004) {
      static const char* hex = "0123456789ABCDEF";
      for (short i = 0; i < rb->resval.rbinary.clen; ++i) {
        // Without the unsigned cast, a byte of 0x80 or more could be negative and b >> 4 would
        // index outside the digits. 0xAF becomes "AF", high half first.
        auto b = static_cast<unsigned char>(rb->resval.rbinary.buf[i]);
        item.value += hex[b >> 4];
        item.value += hex[b & 15];
      }
    } else if (is_xdata_point(code)) {
      item.value = format_real(rb->resval.rpoint[0]) + "\n" + format_real(rb->resval.rpoint[1]) + "\n" +
                   format_real(rb->resval.rpoint[2]);
    } else if (is_real(code)) {
      item.value = format_real(rb->resval.rreal);
    } else if (code == 1070) {
      item.value = std::to_string(rb->resval.rint);
    } else if (code == 1071) {
      item.value = std::to_string(rb->resval.rlong);
    } else {
      return Brim::eBadXdata;
    }
    groups.back().items.push_back(std::move(item));
  }
  // Groups are applied in chain order. If the chain names an application twice, the second group
  // replaces the first, and the name appears twice in apps.
  for (Group& g : groups) {
    apps.push_back(g.app);
    replace_group(items, g.app, g.items);
  }
  return Brim::eOk;
}

void replace_group(std::vector<XdataItem>& items, std::wstring_view app, const std::vector<XdataItem>& group) {
  std::vector<XdataItem> kept;
  bool skipping = false;
  for (XdataItem& item : items) {
    // The flag is set anew at each 1001, so more than one group of the same application is
    // removed. Items before the first 1001 are kept.
    if (item.code == 1001) skipping = text::equal_ignoring_case(text::widen(item.value), app);
    if (!skipping) kept.push_back(std::move(item));
  }
  items = std::move(kept);
  // A group with only its 1001 item is not appended, which is how an application's data is
  // deleted. The group must not be the items vector itself, whose elements have been moved out by
  // now.
  if (group.size() > 1) items.insert(items.end(), group.begin(), group.end());
}

std::vector<XdataItem> group_of(const std::vector<XdataItem>& items, std::wstring_view app) {
  std::vector<XdataItem> group;
  bool taking = false;
  for (const XdataItem& item : items) {
    if (item.code == 1001) taking = text::equal_ignoring_case(text::widen(item.value), app);
    if (taking) group.push_back(item);
  }
  return group;
}

std::size_t xdata_size(const std::vector<XdataItem>& items) {
  std::size_t size = 0;
  for (const XdataItem& item : items) {
    size += 2;
    // This test must come before is_text, which also accepts 1001 and would count the length of
    // the name. A 1001 item, the text "abc" and a 1070 item take 4 + 7 + 4 = 15 bytes.
    if (item.code == 1001) size += 2;
    else if (is_text(item.code)) size += item.value.size() + 2;
    else if (item.code == 1004) size += item.value.size() / 2 + 1;
    else if (is_xdata_point(item.code)) size += 24;
    else if (is_real(item.code)) size += 8;
    else if (item.code == 1070) size += 2;
    else if (item.code == 1071) size += 4;
  }
  return size;
}

std::vector<XdataItem> Access::xdata_items(const BmDbObject& o) {
  if (const std::vector<XdataItem>* items = xdata(o)) return *items;
  return format().xdata(span(o));
}

void Access::drop_xdata(BmDbObject& o) {
  if (Extra* x = extra(o)) {
    x->xdata.reset();
    trim_extra(o);
  }
}

// The first call parses the items into a list held by the object's extra data, and the reference
// points into that list. It must not be used after drop_xdata, which destroys the list.
std::vector<XdataItem>& Access::own_xdata(BmDbObject& o) {
  if (std::vector<XdataItem>* items = xdata(o)) return *items;
  auto items = std::make_unique<std::vector<XdataItem>>(format().xdata(span(o)));
  return *(own_extra(o).xdata = std::move(items));
}

}  // namespace brimlo::db
