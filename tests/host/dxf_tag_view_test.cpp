// Splitting an object's tags once: its identity, application groups,
// subclasses and extended data, and where its common entity values stand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dxf/tag_edit.h"
#include "dxf/tag_view.h"

namespace {

using namespace brimlo::dxf;

// The tags hold on to the characters they are given, so call this with string literals, which
// outlive the result. The offset is 0 in every tag, so nothing tested through this helper can
// depend on where a pair stood in a text.
std::vector<RawTag> tags_of(std::vector<std::pair<int, std::string_view>> pairs) {
  std::vector<RawTag> tags;
  for (auto [code, value] : pairs) tags.push_back({code, value, 0});
  return tags;
}

TEST(DxfTagView, SplitsIdentityGroupsSubclassesAndExtendedData) {
  std::vector<RawTag> tags = tags_of({{5, "2A"},
                                      {102, "{ACAD_REACTORS"},
                                      {330, "1F"},
                                      {102, "}"},
                                      {330, "17"},
                                      {100, "AcDbEntity"},
                                      {8, "Walls"},
                                      {100, "AcDbLine"},
                                      {10, "0.0"},
                                      {1001, "APP"},
                                      {1000, "x"}});
  TagView view;
  view.split("LINE", tags);
  EXPECT_TRUE(view.identity_ok());
  EXPECT_EQ(view.handle(), 0x2Au);
  EXPECT_EQ(view.owner(), 0x17u);  // not the reactor's
  ASSERT_EQ(view.groups().size(), 1u);
  EXPECT_EQ(view.groups()[0].name, "ACAD_REACTORS");
  // Indices count from 0 in the tags given. The opening 102 is tag 1, the 330 is tag 2 and the
  // closing 102 is tag 3, so the range holds just the 330: both markers stay outside and the end
  // is one past the last tag.
  EXPECT_EQ(view.groups()[0].begin, 2u);
  EXPECT_EQ(view.groups()[0].end, 3u);
  // The tags ahead of the first 100 marker form a range too, with an empty name, so the first
  // named subclass is at index 1.
  std::vector<std::string_view> subclasses;
  for (const TagRange& r : view.subclasses()) subclasses.push_back(r.name);
  EXPECT_EQ(subclasses, (std::vector<std::string_view>{"", "AcDbEntity", "AcDbLine"}));
  EXPECT_EQ(view.xdata_begin(), 9u);
  EXPECT_EQ(view.xdata().size(), 2u);
  std::vector<int> body;
  // The walk leaves out the 100 markers, the whole application group with its own 330, and
  // everything from the 1001 on. The 330 that remains is the owner.
  view.each([&](std::string_view, const RawTag& t) {
    body.push_back(t.code);
    return true;
  });
  EXPECT_EQ(body, (std::vector<int>{5, 330, 8, 10}));

  // Dimension styles keep their handle in 105; a handle that is none is a fault.
  std::vector<RawTag> style = tags_of({{105, "2B"}, {330, "4"}, {5, "99"}});
  // The same view is split again, so nothing of the line may remain. The 5 after the 105 must not
  // win either: the handle is 2B, not 99.
  view.split("DIMSTYLE", style);
  EXPECT_EQ(view.handle(), 0x2Bu);
  std::vector<RawTag> bad = tags_of({{5, "2G"}});
  // G is no hexadecimal digit. The fault must turn the view's good state from the split before
  // into a bad one.
  view.split("LINE", bad);
  EXPECT_FALSE(view.identity_ok());
}

TEST(DxfTagView, CommonValuesStandWhereTheirWritersPutThem) {
  using Pairs = std::vector<std::pair<int, std::string_view>>;
  const struct {
    const char* writer;
    Pairs pairs;
    std::string_view layer;  ///< the value read as the layer; "" when none
    std::string_view where;  ///< the subclass the writer patches code 8 in
  } cases[] = {
      {"entity subclass", {{5, "1"}, {100, "AcDbEntity"}, {8, "A"}, {100, "AcDbLine"}, {8, "B"}}, "A", "AcDbEntity"},
      {"no markers", {{5, "1"}, {8, "A"}, {10, "0"}}, "A", ""},
      {"after the entity's own marker",
       {{5, "1"}, {100, "AcDbEntity"}, {100, "AcDbLine"}, {62, "1"}, {8, "A"}, {10, "0"}},
       "A",
       "AcDbLine"},
      {"only the leading run counts",
       {{5, "1"}, {100, "AcDbEntity"}, {100, "AcDbLine"}, {10, "0"}, {8, "A"}},
       "",
       "AcDbEntity"},
      {"extended data is not the entity's", {{5, "1"}, {1001, "APP"}, {8, "A"}}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.writer);
    std::vector<RawTag> tags = tags_of(c.pairs);
    TagView view;
    view.split("LINE", tags);
    // A null result means that no layer was found, and the comparison below turns it into an empty
    // string. A layer whose value is itself empty would look the same here.
    const RawTag* layer = view.common(8);
    EXPECT_EQ(layer ? layer->value : "", c.layer);
    std::vector<OutTag> out;
    for (auto [code, value] : c.pairs) out.push_back({code, value});
    // Reading and patching can differ. In the case of the leading run the 10 ends the run before
    // the 8, so no layer is read, yet a new layer would go into AcDbEntity. Only when AcDbEntity
    // is empty and the next subclass leads with the values, as with 62 and then 8, is that
    // subclass the place.
    EXPECT_EQ(common_value_subclass(std::span<const OutTag>(out), 8), c.where);
  }
  // A layer in the entity subclass says that the writer put the common values there.
  std::vector<RawTag> tags = tags_of({{100, "AcDbEntity"}, {8, "A"}, {100, "AcDbLine"}, {62, "1"}});
  TagView view;
  view.split("LINE", tags);
  // The 62 leads AcDbLine just as in the third case above, but here AcDbEntity has the layer, so
  // the 62 belongs to the line's own data and is not taken as the color.
  EXPECT_EQ(view.common(62), nullptr);
}

}  // namespace
