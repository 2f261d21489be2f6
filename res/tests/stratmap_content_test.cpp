// The built StratmapRes.dll: every resource the module uses, with the values
// that its texts take.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "resources/library.h"

namespace {

using namespace brimlo::res;

// The printf conversions of a wide format, each as its length modifier and a
// class letter: "s" string, "f" floating point, "d" integer, "c" character.
std::vector<std::string> conversions(std::wstring_view format) {
  // Example: "%-8.2lf" gives "lf", "%*d" gives "*" and then "d", and text without a percent sign
  // gives an empty list.
  std::vector<std::string> found;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != L'%') continue;
    // The index moves on to the character after the percent sign. A second percent sign is literal
    // text, and the loop's own increment then passes it, so "100%%" adds nothing.
    if (++i < format.size() && format[i] == L'%') continue;
    std::string conversion;
    // Flags, width and precision don't change the argument's type and are dropped. A star is the
    // exception: it takes an int argument of its own, so it gets its own entry ahead of the
    // conversion it belongs to.
    while (i < format.size() && std::wstring_view(L"-+ #0123456789.*").find(format[i]) != std::wstring_view::npos) {
      if (format[i] == L'*') found.push_back("*");
      ++i;
    }
    // The length modifier stays in the result, so "%ls" becomes "ls" and does not match an
    // expected "s".
    while (i < format.size() && std::wstring_view(L"hlLqjzt").find(format[i]) != std::wstring_view::npos)
      conversion.push_back(static_cast<char>(format[i++]));
    // A format that ends inside a conversion yields the null character here. It is in none of the
    // sets below, because a view built from a literal leaves out the terminator, so the entry ends
    // in "?".
    wchar_t c = i < format.size() ? format[i] : L'\0';
    if (std::wstring_view(L"fFeEgGaA").find(c) != std::wstring_view::npos) {
      conversion += 'f';
    } else if (std::wstring_view(L"diuoxX").find(c) != std::wstring_view::npos) {
      conversion += 'd';
    } else if (c == L's' || c == L'c') {
      conversion += static_cast<char>(c);
    } else {
      // No expected list holds a "?", so an unknown or cut-off conversion makes the comparison
      // fail instead of going unnoticed.
      conversion += '?';
    }
    found.push_back(conversion);
  }
  return found;
}

// Loads the library and parses its resources anew for each test, so the tests share no state. A
// fatal failure in SetUp skips the test body, which may therefore use table_ without a null check.
class StratmapResources : public testing::Test {
 protected:
  void SetUp() override {
    // RTLD_NOW resolves the library's functions at once, so an unresolved one fails here with
    // dlerror's text and not later at a call.
    handle_ = dlopen(STRATMAP_RES_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle_, nullptr) << dlerror();
    std::string error;
    table_ = load_from_library(handle_, error);
    ASSERT_NE(table_, nullptr) << "stratmap.res: " << error;
  }
  void TearDown() override {
    // The table is destroyed while the library is still mapped; the fixture's own member
    // destruction would come only after dlclose.
    table_.reset();
    // TearDown also runs after a failed SetUp, when the handle may still be null.
    if (handle_) dlclose(handle_);
  }

  void* handle_ = nullptr;
  std::unique_ptr<ResourceTable> table_;
};

TEST_F(StratmapResources, StringsTakeTheirValues) {
  using V = std::vector<std::string>;
  // The values are listed in the order the text takes them, and that order is compared too: string
  // 43 must take a number and then three strings. An empty list demands a text with no conversions
  // at all.
  const struct {
    unsigned id;
    V values;
    bool command_line;  ///< a message that begins on a new line
  } cases[] = {
      {2, {}, false},         {3, {}, false},     {4, {}, false},     {5, {}, false},    {7, {}, false},
      {8, {}, false},         {9, {}, false},     {10, {}, false},    {11, {}, false},   {12, {}, false},
      {13, {}, false},        {14, {"f"}, false}, {15, {"f"}, false}, {18, {"s"}, true}, {19, {"s"}, true},
      {22, {}, false},        {23, {}, false},    {24, {}, true},     {26, {}, false},   {27, {}, false},
      {28, {"s", "s"}, true}, {29, {}, true},     {30, {}, false},    {33, {}, false},   {34, {}, false},
      {35, {}, false},        {36, {"s"}, true},  {37, {"s"}, true},  {38, {}, true},    {39, {}, true},
      {40, {}, false},        {41, {}, false},    {42, {}, false},
      {43, {"d", "s", "s", "s"}, true},            {44, {"s", "s"}, true},
      {45, {"d", "s", "d"}, true},                 {46, {"s", "s", "s"}, true},
      {47, {"s", "s"}, true},                      {48, {"s"}, true},
      {49, {"s"}, false},                          {50, {}, false},
      {51, {}, false},                             {52, {"s", "s"}, true},
      {53, {}, false},
  };
  for (const auto& c : cases) {
    const std::wstring* text = table_->find_string(c.id);
    // A missing string ends the test here, since the lines below dereference the pointer.
    ASSERT_NE(text, nullptr) << "string " << c.id;
    EXPECT_FALSE(text->empty()) << "string " << c.id;
    EXPECT_EQ(conversions(*text), c.values) << "string " << c.id;
    // Only a true flag is checked; a false one does not forbid a leading line break.
    if (c.command_line) {
      EXPECT_EQ(text->front(), L'\n') << "string " << c.id;
    }
  }
  ASSERT_NE(table_->find_string(22), nullptr);
  // For this one string the exact wording is compared, not just its shape.
  EXPECT_EQ(*table_->find_string(22), L"STRATMAP");
}

TEST_F(StratmapResources, DialogsHoldTheirControls) {
  using K = ControlKind;
  using S = ControlStyle;
  // The styles are those a control must have at least. An empty list checks the kind alone.
  const struct {
    unsigned dialog;
    int control;
    ControlKind kind;
    std::vector<ControlStyle> styles;
  } cases[] = {
      {101, 1017, K::listview, {S::report, S::multiple}},
      {101, 1019, K::listview, {S::report, S::single}},
      {101, 1009, K::listview, {S::report, S::multiple, S::sortheader}},
      {101, 1030, K::groupbox, {}},
      {101, 1031, K::groupbox, {}},
      {101, 1029, K::groupbox, {}},
      {101, 1032, K::static_text, {}},
      {101, 1022, K::edit, {}},
      {101, 1012, K::button, {}},
      {101, 1034, K::button, {}},
      {101, 1001, K::button, {}},
      {101, 1010, K::button, {}},
      {101, 1004, K::button, {}},
      {101, 1011, K::button, {}},
      {101, 1003, K::button, {}},
      {101, 1005, K::button, {}},
      {101, 1007, K::button, {}},
      {101, 1033, K::defbutton, {}},
      {101, 2, K::button, {}},
      {101, 57670, K::button, {}},
      {102, 1026, K::static_text, {}},
      {102, 1025, K::edit, {}},
      {102, 1023, K::combobox, {}},
      {102, 1028, K::combobox, {S::dropdown}},
      {102, 1016, K::combobox, {}},
      {102, 1036, K::combobox, {S::dropdown}},
      {102, 1021, K::static_text, {}},
      {102, 1018, K::combobox, {}},
      {102, 1, K::defbutton, {}},
      {102, 2, K::button, {}},
      {102, 57670, K::button, {}},
      {103, 1008, K::checkbox, {}},
      {103, 1013, K::checkbox, {}},
      {103, 1014, K::checkbox, {}},
      {103, 1037, K::checkbox, {}},
      {103, 1015, K::checkbox, {}},
      {103, 1002, K::checkbox, {}},
      {103, 1, K::defbutton, {}},
      {103, 2, K::button, {}},
      {103, 57670, K::button, {}},
  };
  for (const auto& c : cases) {
    const DialogTemplate* dialog = table_->find_dialog(c.dialog);
    ASSERT_NE(dialog, nullptr) << "dialog " << c.dialog;
    // The lookup goes through the dialog because control ids repeat between dialogs: 2 and 57670
    // occur in all three, 1 in both 102 and 103.
    const ControlTemplate* control = dialog->find_control(c.control);
    ASSERT_NE(control, nullptr) << "dialog " << c.dialog << " control " << c.control;
    EXPECT_EQ(control->kind, c.kind) << "dialog " << c.dialog << " control " << c.control;
    // Extra styles on the control are accepted, as only the listed ones are asked for.
    for (ControlStyle style : c.styles)
      EXPECT_TRUE(control->has(style)) << "dialog " << c.dialog << " control " << c.control;
  }
  ASSERT_NE(table_->find_dialog(101), nullptr);
  EXPECT_TRUE(table_->find_dialog(101)->has(DialogStyle::resizable));
}

TEST_F(StratmapResources, ControlsLieInsideTheirDialogs) {
  for (unsigned id : {101u, 102u, 103u}) {
    const DialogTemplate* dialog = table_->find_dialog(id);
    ASSERT_NE(dialog, nullptr) << "dialog " << id;
    EXPECT_FALSE(dialog->caption.empty()) << "dialog " << id;
    for (const auto& c : dialog->controls) {
      // A combobox's height includes its open list, which may reach beyond.
      int bottom = c.y + (c.kind == ControlKind::combobox ? 14 : c.cy);
      // Touching the right or bottom edge still counts as inside. In a dialog 120 high, a combobox
      // at y 100 with height 60 passes, because its bottom is taken as 114 and not 160.
      EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x + c.cx <= dialog->cx && bottom <= dialog->cy)
          << "dialog " << id << " control " << c.id << " text " << testing::PrintToString(c.text);
    }
  }
}

// Walks the tree depth first and appends to commands without clearing it, so the caller passes an
// empty vector. Items of other kinds add nothing themselves, but their children are still visited;
// an item without children ends the recursion.
void collect_commands(const std::vector<MenuItem>& items, std::vector<unsigned>& commands) {
  for (const auto& item : items) {
    if (item.kind == MenuItemKind::command) commands.push_back(item.command);
    collect_commands(item.children, commands);
  }
}

TEST_F(StratmapResources, ContextMenusOfferTheirCommands) {
  // The expected commands must be written in ascending order, because the collected ones are
  // sorted before the comparison.
  const struct {
    unsigned menu;
    std::vector<unsigned> commands;
  } cases[] = {
      {104, {32788, 32789, 32791}},
      {105, {32784, 32786}},
      {109, {32782, 32783, 32790}},
  };
  for (const auto& c : cases) {
    const Menu* menu = table_->find_menu(c.menu);
    ASSERT_NE(menu, nullptr) << "menu " << c.menu;
    ASSERT_FALSE(menu->items.empty()) << "menu " << c.menu;
    // The commands are gathered from below the first item, which must be a popup. The check for an
    // empty menu has to come before this call to front().
    ASSERT_EQ(menu->items.front().kind, MenuItemKind::popup) << "menu " << c.menu;
    std::vector<unsigned> commands;
    collect_commands(menu->items.front().children, commands);
    // Sorting makes the position in the menu irrelevant, while a missing, additional or repeated
    // command still fails.
    std::sort(commands.begin(), commands.end());
    EXPECT_EQ(commands, c.commands) << "menu " << c.menu;
  }
}

TEST_F(StratmapResources, IconsComeInBothListSizes) {
  for (unsigned id : {107u, 108u}) {
    const Icon* icon = table_->find_icon(id);
    ASSERT_NE(icon, nullptr) << "icon " << id;
    for (int size : {16, 24}) {
      // Both dimensions must match, so a 16 by 24 image satisfies neither size.
      auto image = std::find_if(icon->images.begin(), icon->images.end(),
                                [&](const IconImage& i) { return i.width == size && i.height == size; });
      ASSERT_NE(image, icon->images.end()) << "icon " << id << " size " << size;
      // Four bytes per pixel: 1024 bytes for size 16 and 2304 for size 24. A wrong length stops
      // the test before the pixels are read.
      ASSERT_EQ(image->rgba.size(), static_cast<std::size_t>(size * size * 4));
      bool drawn = false;
      // Alpha is the fourth byte of a pixel, so the index runs 3, 7, 11 and so on. One pixel that
      // is not fully transparent is enough for the image to count as drawn.
      for (std::size_t alpha = 3; alpha < image->rgba.size(); alpha += 4) drawn = drawn || image->rgba[alpha] != 0;
      EXPECT_TRUE(drawn) << "icon " << id << " size " << size << " is blank";
    }
  }
}

}  // namespace
