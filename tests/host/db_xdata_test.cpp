// Extended data: registered applications, every value type coming back
// identical (in memory and through a file), several applications on one
// object, removal, the size limit and malformed chains.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "brimlo/brimlo_db.h"
#include "db_fixture.h"

using fixture::Open;

namespace {

/// One result buffer as a comparable value.
struct Item {
  // The code decides which of the other fields is filled; the rest keep their defaults, so two
  // items can be compared field by field without looking at the kind.
  short code = 0;
  std::wstring text;
  // A point uses all three values, a real just the first.
  double values[3] = {0, 0, 0};
  std::int32_t number = 0;
  std::string bytes;
  // Doubles are compared exactly, without a tolerance, because data must come back unchanged and
  // not merely close. As usual for doubles, -0.0 and 0.0 count as equal.
  bool operator==(const Item& o) const {
    return code == o.code && text == o.text && values[0] == o.values[0] && values[1] == o.values[1] &&
           values[2] == o.values[2] && number == o.number && bytes == o.bytes;
  }
};

// GoogleTest finds this by its name and argument type and uses it to print items in failure
// messages. Seventeen significant digits are enough to tell any two different doubles apart. Three
// such numbers take at most 24 characters each, so with two commas and the terminator 75 of the 80
// bytes are used.
void PrintTo(const Item& i, std::ostream* os) {
  char buf[80] = "";
  switch (bmutRbValueKind(i.code)) {
    case BmRbValueKind::kString: *os << i.code << " '" << brimlo::text::narrow(i.text) << "'"; return;
    case BmRbValueKind::kBinary: *os << i.code << " " << i.bytes.size() << " bytes"; return;
    case BmRbValueKind::kPoint: std::snprintf(buf, sizeof buf, "%.17g,%.17g,%.17g", i.values[0], i.values[1], i.values[2]); break;
    case BmRbValueKind::kReal: std::snprintf(buf, sizeof buf, "%.17g", i.values[0]); break;
    default: std::snprintf(buf, sizeof buf, "%d", i.number); break;
  }
  *os << i.code << " " << buf;
}

Item str(short code, std::wstring text) {
  Item i;
  i.code = code;
  i.text = std::move(text);
  return i;
}
// Code 1001 names an application; the items after it, up to the next 1001, are that application's
// data.
Item app(const wchar_t* name) { return str(1001, name); }
Item point(short code, double x, double y, double z) {
  Item i;
  i.code = code;
  i.values[0] = x;
  i.values[1] = y;
  i.values[2] = z;
  return i;
}
// Goes through point() so that the value lands in values[0], with the other two left at zero.
Item real(short code, double v) { return point(code, v, 0, 0); }
Item num(short code, std::int32_t v) {
  Item i;
  i.code = code;
  i.number = v;
  return i;
}
// A std::string carries its own length, so bytes of value zero inside the data survive.
Item bin(std::string bytes) {
  Item i;
  i.code = 1004;
  i.bytes = std::move(bytes);
  return i;
}

/// A chain of the items; the caller releases it.
resbuf* chain(const std::vector<Item>& items) {
  // A dummy head on the stack spares a special case for the first item. An empty list leaves its
  // rbnext null, so the result is then a null chain.
  resbuf head{};
  resbuf* tail = &head;
  for (const Item& i : items) {
    resbuf* rb = nullptr;
    // resval is a union, so the kind of the code must select the member to write. items() makes
    // the same choice when reading, and the two switches have to stay in step.
    switch (bmutRbValueKind(i.code)) {
      case BmRbValueKind::kString: rb = bmutBuildStringRb(i.code, i.text.c_str()); break;
      case BmRbValueKind::kBinary:
        rb = bmutNewRb(i.code);
        // The length field is a short, so a binary item must stay below 32768 bytes.
        rb->resval.rbinary.clen = static_cast<short>(i.bytes.size());
        // The extra byte keeps the request above zero when there are no bytes. The chain owns this
        // buffer from here on.
        rb->resval.rbinary.buf = static_cast<char*>(std::malloc(i.bytes.size() + 1));
        std::memcpy(rb->resval.rbinary.buf, i.bytes.data(), i.bytes.size());
        break;
      case BmRbValueKind::kPoint:
        rb = bmutNewRb(i.code);
        std::memcpy(rb->resval.rpoint, i.values, sizeof i.values);
        break;
      case BmRbValueKind::kReal: rb = bmutNewRb(i.code); rb->resval.rreal = i.values[0]; break;
      // Shorts and longs use different members of the union; writing one and reading the other
      // would depend on the byte order.
      case BmRbValueKind::kShort: rb = bmutNewRb(i.code); rb->resval.rint = static_cast<short>(i.number); break;
      default: rb = bmutNewRb(i.code); rb->resval.rlong = i.number; break;
    }
    tail->rbnext = rb;
    tail = rb;
  }
  return head.rbnext;
}

// The reverse of chain(). It copies texts and bytes out of the buffers, so the caller can release
// the chain straight afterwards. A null chain gives an empty vector.
std::vector<Item> items(const resbuf* rb) {
  std::vector<Item> out;
  for (; rb; rb = rb->rbnext) {
    Item i;
    i.code = rb->restype;
    switch (bmutRbValueKind(rb->restype)) {
      // A null pointer becomes a visible marker, so it cannot pass for an empty string in a
      // comparison.
      case BmRbValueKind::kString: i.text = rb->resval.rstring ? rb->resval.rstring : L"(null)"; break;
      case BmRbValueKind::kBinary: i.bytes.assign(rb->resval.rbinary.buf, rb->resval.rbinary.clen); break;
      case BmRbValueKind::kPoint: std::memcpy(i.values, rb->resval.rpoint, sizeof i.values); break;
      case BmRbValueKind::kReal: i.values[0] = rb->resval.rreal; break;
      case BmRbValueKind::kShort: i.number = rb->resval.rint; break;
      default: i.number = rb->resval.rlong; break;
    }
    out.push_back(std::move(i));
  }
  return out;
}

// Without a name it asks for the data of all applications, otherwise for those of one. The chain
// returned belongs to the caller, so it is released here once items() has copied it.
std::vector<Item> xdata(BmDbObjectId id, const wchar_t* appName = nullptr) {
  Open<BmDbObject> o(id, BmDb::kForRead);
  resbuf* rb = o->xData(appName);
  std::vector<Item> out = items(rb);
  bmutRelRb(rb);
  return out;
}

// Returns the status of the open if that fails, else that of setXData. The chain is released
// whether it was accepted or refused, as setXData does not take it over.
Brim::ErrorStatus set(BmDbObjectId id, const std::vector<Item>& list) {
  Open<BmDbObject> o(id, BmDb::kForWrite);
  if (!o) return o.status;
  resbuf* rb = chain(list);
  Brim::ErrorStatus s = o->setXData(rb);
  bmutRelRb(rb);
  return s;
}

std::vector<Item> concat(std::vector<Item> a, const std::vector<Item>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::string kLine = fixture::line("180", fixture::kModel);

class Xdata : public fixture::DrawingTest {
 protected:
  // Gives the tests two kinds of object: a line read from a file and a layer created in memory.
  // Both applications are registered here because setXData refuses names that are not in the
  // table.
  void SetUp() override {
    line_ = read_drawing({.entities = kLine}).at(0);
    layer_ = fixture::add<BmDbLayerTableRecord>(db_->layerTableId(), L"Tagged");
    for (const wchar_t* a : {L"BRIMLO_A", L"BRIMLO_B"}) fixture::add<BmDbRegAppTableRecord>(db_->regAppTableId(), a);
  }
  BmDbObjectId layer_, line_;
};

TEST_F(Xdata, ApplicationMustBeRegistered) {
  EXPECT_EQ(set(layer_, {app(L"NOT_REGISTERED"), str(1000, L"x")}), Brim::eRegappIdNotFound);
  EXPECT_TRUE(xdata(layer_).empty());
  // One unregistered application refuses the whole chain.
  EXPECT_EQ(set(layer_, {app(L"BRIMLO_A"), str(1000, L"x"), app(L"NOT_REGISTERED"), str(1000, L"y")}),
            Brim::eRegappIdNotFound);
  // BRIMLO_A stands first in the refused chain and is registered, so finding nothing here shows
  // that the chain is checked before anything is stored.
  EXPECT_TRUE(xdata(layer_).empty());
  EXPECT_EQ(set(layer_, {app(L"brimlo_a"), str(1000, L"x")}), Brim::eOk);  // names ignore case
  Open<BmDbObject> reader(layer_, BmDb::kForRead);
  // Built by hand because set() would open the object for writing, and the point here is the
  // refusal on an object open for reading.
  resbuf* rb = chain({app(L"BRIMLO_A"), str(1000, L"y")});
  EXPECT_EQ(reader->setXData(rb), Brim::eNotOpenForWrite);
  bmutRelRb(rb);
}

TEST_F(Xdata, EveryValueTypeComesBackIdentical) {
  // Holds texts with blanks at the ends, an empty text, bytes including zero, doubles that need
  // all their digits, and both ends of the 16-bit and 32-bit ranges. The lowest 32-bit value is
  // written as -2147483647 - 1 because 2147483648 does not fit an int.
  const std::vector<Item> data = {
      app(L"BRIMLO_A"),
      str(1000, L"plain"),
      str(1000, L"Grüße – 日本 ✓"),
      str(1000, L""),
      str(1000, L"  spaced  "),
      str(1002, L"{"),
      str(1003, L"0"),
      str(1005, L"1F"),
      bin(std::string("\x00\xff\x7f\x80\x01", 5)),
      point(1010, 1.5, -2.25, 1e-9),
      point(1011, 0.1 + 0.2, 1.0 / 3.0, 1e300),  // needs every digit
      point(1012, -0.0, 7.0, 0.0),
      point(1013, 1e-300, 2.0, 3.0),
      real(1040, 0.1 + 0.2),
      real(1041, 123456.789),
      real(1042, 2.0 / 3.0),
      num(1070, -32768),
      num(1070, 32767),
      num(1071, -2147483647 - 1),
      num(1071, 2147483647),
      str(1002, L"}"),
  };
  for (BmDbObjectId id : {layer_, line_}) {
    SCOPED_TRACE(id == layer_ ? "new layer" : "entity read from a file");
    ASSERT_EQ(set(id, data), Brim::eOk);
    EXPECT_EQ(xdata(id), data);
  }
  // The same data now goes through a file for both objects, so a number written with too few
  // digits or a text with the wrong encoding fails here although it passed in memory.
  auto again = fixture::reread(*db_, dir_);
  EXPECT_EQ(xdata(fixture::record(again->layerTableId(), L"Tagged")), data);
  EXPECT_EQ(xdata(fixture::entities(again->modelSpaceId()).at(0)), data);
}

TEST_F(Xdata, SeveralApplicationsOnOneObject) {
  const std::vector<Item> a1 = {app(L"BRIMLO_A"), str(1000, L"first")};
  const std::vector<Item> a2 = {app(L"BRIMLO_A"), str(1000, L"second"), num(1070, 2)};
  const std::vector<Item> b = {app(L"BRIMLO_B"), real(1040, 4.5)};
  ASSERT_EQ(set(line_, a1), Brim::eOk);
  ASSERT_EQ(set(line_, b), Brim::eOk);
  // Applications come back in the order in which they were first set, A before B.
  EXPECT_EQ(xdata(line_), concat(a1, b));
  ASSERT_EQ(set(line_, a2), Brim::eOk);  // replaces A's data only

  struct Case {
    const wchar_t* app;
    std::vector<Item> expected;
  };
  const Case cases[] = {
      {L"BRIMLO_A", a2},
      {L"brimlo_b", b},  // ignoring case
      {L"BRIMLO", {}},   // no prefix match
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(brimlo::text::narrow(c.app));
    EXPECT_EQ(xdata(line_, c.app), c.expected);
  }
  // After the replacement just the total is checked, 3 + 2 = 5 items, so the test leaves open
  // which application comes first.
  std::vector<Item> all = xdata(line_);
  EXPECT_EQ(all.size(), a2.size() + b.size());
  auto again = fixture::reread(*db_, dir_);
  BmDbObjectId line = fixture::entities(again->modelSpaceId()).at(0);
  EXPECT_EQ(xdata(line, L"BRIMLO_A"), a2);
  EXPECT_EQ(xdata(line, L"BRIMLO_B"), b);
}

/// The strings of one application as xDataStrings gives them.
std::vector<std::wstring> strings(BmDbObjectId id, const wchar_t* appName) {
  Open<BmDbObject> o(id, BmDb::kForRead);
  std::vector<std::wstring> out;
  // The lambda captures nothing, so it can serve as a plain function pointer; the vector reaches
  // it through the untyped last argument.
  o->xDataStrings(
      appName, [](const wchar_t* text, void* to) { static_cast<std::vector<std::wstring>*>(to)->emplace_back(text); },
      &out);
  return out;
}

/// The strings (code 1000) of the application's chain.
std::vector<std::wstring> chain_strings(BmDbObjectId id, const wchar_t* appName) {
  // Takes the long way, by copying the whole chain and filtering it, and so serves as the
  // reference for what xDataStrings delivers.
  std::vector<std::wstring> out;
  for (const Item& i : xdata(id, appName))
    if (i.code == 1000) out.push_back(i.text);
  return out;
}

TEST_F(Xdata, TheStringsOfOneApplicationAreThoseOfItsChain) {
  // Four items here have code 1000, one of them empty. The braces, the layer name and the number
  // between them must be passed over.
  const std::vector<Item> a = {app(L"BRIMLO_A"), str(1000, L"L0001"),      str(1002, L"{"), str(1000, L""),
                               num(1070, 3),     str(1000, L"Grüße – 日本"), str(1003, L"0"), str(1002, L"}"),
                               str(1000, L"a much longer saved layer name")};
  const std::vector<Item> b = {app(L"BRIMLO_B"), str(1000, L"other"), real(1040, 4.5)};
  ASSERT_EQ(set(line_, concat(a, b)), Brim::eOk);
  auto again = fixture::reread(*db_, dir_);
  const BmDbObjectId reread = fixture::entities(again->modelSpaceId()).at(0);
  for (BmDbObjectId id : {line_, reread}) {
    SCOPED_TRACE(id == line_ ? "in memory" : "read from a file");
    // An exact name, one in other case, a mere prefix and an unknown one; for the last two both
    // ways must give nothing.
    for (const wchar_t* name : {L"BRIMLO_A", L"brimlo_b", L"BRIMLO", L"NOT_THERE"}) {
      SCOPED_TRACE(brimlo::text::narrow(name));
      EXPECT_EQ(strings(id, name), chain_strings(id, name));
    }
    // Keeps the comparison above from passing with two empty lists.
    EXPECT_EQ(strings(id, L"BRIMLO_A").size(), 4u);
  }
}

TEST_F(Xdata, BareApplicationNameRemovesItsData) {
  const std::vector<Item> a = {app(L"BRIMLO_A"), str(1000, L"a")};
  const std::vector<Item> b = {app(L"BRIMLO_B"), str(1000, L"b")};
  ASSERT_EQ(set(line_, concat(a, b)), Brim::eOk);  // two applications in one chain
  EXPECT_EQ(xdata(line_), concat(a, b));
  // A chain with a 1001 item and nothing behind it deletes that application's data and leaves the
  // other's alone.
  ASSERT_EQ(set(line_, {app(L"BRIMLO_A")}), Brim::eOk);
  EXPECT_EQ(xdata(line_), b);
  auto again = fixture::reread(*db_, dir_);
  EXPECT_EQ(xdata(fixture::entities(again->modelSpaceId()).at(0)), b);
}

TEST(XdataFromFile, StaysBesideNewData) {
  // A line with data of its own application, a layer with its transparency.
  const fixture::Extra extra = {
      .layers = fixture::layer_record("100", "Glass", {.extra = "1001 AcCmTransparency\n1071 33554483"}),
      .appids = fixture::appid_record("101", "BRIMLO_B") + fixture::appid_record("102", "AcCmTransparency"),
      .entities = kLine + "1001 BRIMLO_B\n1000 from the file\n"};
  fixture::TempDir dir;
  auto db = fixture::read(dir, fixture::drawing(extra));
  // The file registers the other two applications but not this one, so it has to be added before
  // the new data can be set.
  fixture::add<BmDbRegAppTableRecord>(db->regAppTableId(), L"BRIMLO_A");
  const std::vector<Item> added = {app(L"BRIMLO_A"), num(1070, 7)};
  struct Case {
    const char* what;
    // A function instead of an id, because ids belong to one database and the same cases are used
    // again on the reread one.
    std::function<BmDbObjectId(BmDbDatabase&)> find;
    std::vector<Item> fromFile;
  };
  const Case cases[] = {
      {"line", [](BmDbDatabase& d) { return fixture::entities(d.modelSpaceId()).at(0); },
       {app(L"BRIMLO_B"), str(1000, L"from the file")}},
      {"layer", [](BmDbDatabase& d) { return fixture::record(d.layerTableId(), L"Glass"); },
       {app(L"AcCmTransparency"), num(1071, 33554483)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(xdata(c.find(*db)), c.fromFile);
    ASSERT_EQ(set(c.find(*db), added), Brim::eOk);
    // New data goes behind what came from the file, and the latter stays unchanged.
    EXPECT_EQ(xdata(c.find(*db)), concat(c.fromFile, added));
  }
  auto again = fixture::reread(*db, dir);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(xdata(c.find(*again)), concat(c.fromFile, added));
  }
  Open<BmDbLayerTableRecord> glass(fixture::record(again->layerTableId(), L"Glass"), BmDb::kForRead);
  // 33554483 is 33554432 + 51, so its low byte gives the 51 expected here: the layer still reads
  // its transparency from the extended data after the other application was added.
  EXPECT_EQ(glass->transparency(), BmCmTransparency(51));
}

TEST_F(Xdata, SizeLimitRefusesAndKeepsTheOldData) {
  // Each 250-byte string takes 254 bytes, the application name 4: 64 strings
  // and one of `tail` bytes make 16260 + tail + 4.
  auto filled = [](const wchar_t* name, int strings, std::size_t tail) {
    std::vector<Item> v = {app(name)};
    for (int i = 0; i < strings; ++i) v.push_back(str(1000, std::wstring(250, L'x')));
    if (tail) v.push_back(str(1000, std::wstring(tail, L'y')));
    return v;
  };
  const std::vector<Item> old = {app(L"BRIMLO_B"), str(1000, L"old")};
  struct Case {
    const char* what;
    std::vector<Item> chain;
    Brim::ErrorStatus expected;
  };
  // The limit covers all applications of the object together. B's data take 4 for the name and 3 +
  // 4 for "old", 11 in all. A tail of 108 makes 16260 + 108 + 4 = 16372, and 16383 with B; one
  // byte more gives 16384 and is refused.
  const Case cases[] = {
      {"16383 bytes in all", filled(L"BRIMLO_A", 64, 119 - 11), Brim::eOk},    // with B's 11 bytes
      {"16384 bytes in all", filled(L"BRIMLO_A", 64, 120 - 11), Brim::eXdataSizeExceeded},
      {"far beyond", filled(L"BRIMLO_A", 100, 0), Brim::eXdataSizeExceeded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes what an accepted case left behind, so each case starts with B's 11 bytes alone.
    ASSERT_EQ(set(layer_, {app(L"BRIMLO_A")}), Brim::eOk);
    ASSERT_EQ(set(layer_, old), Brim::eOk);
    EXPECT_EQ(set(layer_, c.chain), c.expected);
    EXPECT_EQ(xdata(layer_), c.expected == Brim::eOk ? concat(old, c.chain) : old);
  }
}

TEST_F(Xdata, MalformedChainsAreRefused) {
  const std::vector<Item> old = {app(L"BRIMLO_A"), str(1000, L"old")};
  ASSERT_EQ(set(layer_, old), Brim::eOk);
  struct Case {
    const char* what;
    std::vector<Item> chain;
  };
  // Each chain breaks one rule: data before an application name, a nameless application, a control
  // string that is no brace, and a code outside extended data. Apart from that they use a
  // registered name, so the status cannot come from a missing registration.
  const Case cases[] = {
      {"no application first", {str(1000, L"x"), app(L"BRIMLO_A")}},
      {"empty application name", {app(L""), str(1000, L"x")}},
      {"control string other than braces", {app(L"BRIMLO_A"), str(1002, L"[")}},
      {"no extended-data code", {app(L"BRIMLO_A"), str(1, L"x")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(set(layer_, c.chain), Brim::eBadXdata);
    // A refused chain for BRIMLO_A must not replace or remove the data that BRIMLO_A already has.
    EXPECT_EQ(xdata(layer_), old);
  }
}

}  // namespace
