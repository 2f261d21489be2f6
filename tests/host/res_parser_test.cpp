// Reading resource source text: every kind of block, and each kind of fault
// reported with its line.
#include <gtest/gtest.h>

#include <string>

#include "resources/parser.h"

namespace {

using namespace brimlo::res;

// Feeds resource source text to parse and checks the table or the error that comes out. kGood
// holds a string table, a dialog, a menu and an icon, and serves two tests: one compares the
// parsed result field by field, the other cuts the text at every length. Between them stands a
// list of faulty sources, each paired with the line to be named and a piece of the message.
constexpr std::string_view kGood = R"(// a comment
STRINGTABLE
  1 "plain"   // trailing comment
  2 "a\tb\n\\ \"q\" \x41\u00e9\U0001F600 %s"
  3 "joined " "text"
  4 "Gr\u00fc\u00dfe ü"
END

DIALOG 10 "Caption" 1 2 200 100 modal resizable
  FONT 9 "Sans"
  static -1 "Label:" 7 9 40 8 right
  listview 20 "" 7 20 100 60 report multiple sortheader
  combobox 21 "" 110 20 80 90 dropdownlist
  defbutton 1 "OK" 140 80 50 14 disabled
END

MENU 30
  POPUP "Context"
    ITEM 100 "&Edit..."
    SEPARATOR
    POPUP "More"
      ITEM 0x65 "Deeper"
    END
  END
END

ICON 40
  COLOR "r" #FF0000
  COLOR "#" #00FF0080
  IMAGE 3 2
    "r.#"
    "#r."
  END
  IMAGE 1 1
    "r"
  END
END
)";

TEST(ResParser, ReadsEveryKindOfBlock) {
  ResourceTable table;
  std::string error;
  ASSERT_TRUE(parse(kGood, table, error)) << error;

  const struct {
    unsigned id;
    std::wstring text;
  } strings[] = {
      {1, L"plain"},
      {2, L"a\tb\n\\ \"q\" A\u00e9\U0001F600 %s"},
      {3, L"joined text"},
      {4, L"Gr\u00fc\u00dfe \u00fc"},
  };
  for (const auto& s : strings) {
    // The test ends here if the string is missing, because the next line dereferences the pointer.
    ASSERT_NE(table.find_string(s.id), nullptr) << s.id;
    EXPECT_EQ(*table.find_string(s.id), s.text) << s.id;
  }
  EXPECT_EQ(table.find_string(5), nullptr);

  const DialogTemplate* dialog = table.find_dialog(10);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->caption, L"Caption");
  // The four numbers after the caption are read in the order x, y, width, height.
  EXPECT_EQ((std::array{dialog->x, dialog->y, dialog->cx, dialog->cy}), (std::array{1, 2, 200, 100}));
  EXPECT_TRUE(dialog->has(DialogStyle::modal) && dialog->has(DialogStyle::resizable));
  EXPECT_FALSE(dialog->has(DialogStyle::center));
  EXPECT_EQ(dialog->font_name, L"Sans");
  EXPECT_EQ(dialog->font_size, 9);
  ASSERT_EQ(dialog->controls.size(), 4u);
  const ControlTemplate& label = dialog->controls[0];
  EXPECT_EQ(label.kind, ControlKind::static_text);
  // A control id may be -1, whereas the number of a string has to lie between 1 and 65535.
  EXPECT_EQ(label.id, -1);
  EXPECT_EQ(label.text, L"Label:");
  EXPECT_EQ((std::array{label.x, label.y, label.cx, label.cy}), (std::array{7, 9, 40, 8}));
  // Comparing the whole mask, not one bit with has(), also shows that the parser adds no style the
  // source didn't name.
  EXPECT_EQ(label.styles, static_cast<std::uint32_t>(ControlStyle::right));
  const ControlTemplate* list = dialog->find_control(20);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->kind, ControlKind::listview);
  EXPECT_TRUE(list->has(ControlStyle::report) && list->has(ControlStyle::multiple) &&
              list->has(ControlStyle::sortheader));
  EXPECT_FALSE(list->has(ControlStyle::single));
  EXPECT_TRUE(dialog->find_control(21)->has(ControlStyle::dropdownlist));
  EXPECT_EQ(dialog->find_control(1)->kind, ControlKind::defbutton);
  EXPECT_TRUE(dialog->find_control(1)->has(ControlStyle::disabled));

  const Menu* menu = table.find_menu(30);
  ASSERT_NE(menu, nullptr);
  // Only the top level counts here: the three entries inside the popup, and the one in the popup
  // below it, hang under children.
  ASSERT_EQ(menu->items.size(), 1u);
  const MenuItem& popup = menu->items[0];
  EXPECT_EQ(popup.kind, MenuItemKind::popup);
  EXPECT_EQ(popup.text, L"Context");
  ASSERT_EQ(popup.children.size(), 3u);
  EXPECT_EQ(popup.children[0].kind, MenuItemKind::command);
  EXPECT_EQ(popup.children[0].command, 100u);
  EXPECT_EQ(popup.children[0].text, L"&Edit...");
  EXPECT_EQ(popup.children[1].kind, MenuItemKind::separator);
  ASSERT_EQ(popup.children[2].children.size(), 1u);
  // Numbers may be written in hexadecimal, so ITEM 0x65 is command 101.
  EXPECT_EQ(popup.children[2].children[0].command, 0x65u);

  const Icon* icon = table.find_icon(40);
  ASSERT_NE(icon, nullptr);
  // Both images draw on the COLOR lines at the head of the ICON block; the second uses 'r' without
  // defining it again.
  ASSERT_EQ(icon->images.size(), 2u);
  const IconImage& image = icon->images[0];
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 2);
  // Four bytes per pixel in the order red, green, blue, alpha, row after row from the top. A
  // colour of six digits gets alpha 255, one of eight brings its own (80 in hexadecimal is 128),
  // and '.' becomes four zero bytes. The row "r.#" is thus 255 0 0 255, then 0 0 0 0, then 0 255 0
  // 128.
  const std::vector<std::uint8_t> rgba = {
      255, 0,   0, 255, 0,   0, 0, 0,   0, 255, 0, 128,  //
      0,   255, 0, 128, 255, 0, 0, 255, 0, 0,   0, 0,
  };
  EXPECT_EQ(image.rgba, rgba);
  EXPECT_EQ(table.find_dialog(30), nullptr);  // numbers are per kind of resource
}

TEST(ResParser, FaultsNameTheirLine) {
  const struct {
    const char* source;
    int line;
    const char* says;
  } cases[] = {
      {"STRINGTABLE\n  1 \"open\nEND\n", 2, "unterminated string"},
      {"STRINGTABLE\n  1 \"ends in \\", 2, "unterminated string"},
      {"STRINGTABLE\n  1 \"a\\qb\"\nEND\n", 2, "bad escape '\\q'"},
      {"STRINGTABLE\n  1 \"\\x4\"\nEND\n", 2, "bad escape '\\x'"},
      {"STRINGTABLE\n  1 \"\\uD800\"\nEND\n", 2, "not a character"},
      {"STRINGTABLE\n  1 \"\\x00\"\nEND\n", 2, "not a character"},
      {"STRINGTABLE\n  1 \"\xC3(\"\nEND\n", 2, "malformed UTF-8"},
      {"\n\nBITMAP 5\n", 3, "unknown keyword 'BITMAP'"},
      {"stringtable\n", 1, "unknown keyword 'stringtable'"},
      {"\"text\"\n", 1, "expected a resource keyword"},
      {"END\n", 1, "END without a block"},
      {"STRINGTABLE\n  1 \"a\"\n  1 \"b\"\nEND\n", 3, "string 1 is already defined on line 2"},
      {"STRINGTABLE\n  1 \"a\"\nEND\nSTRINGTABLE\n  1 \"b\"\nEND\n", 5, "string 1 is already defined on line 2"},
      {"STRINGTABLE\n  one \"a\"\nEND\n", 2, "found 'one'"},
      {"STRINGTABLE\n  70000 \"a\"\nEND\n", 2, "must be 1 to 65535, not 70000"},
      {"STRINGTABLE\n  7\nEND\n", 2, "the text of string 7 is missing"},
      {"STRINGTABLE\n  7 \"a\" x\nEND\n", 2, "continuation of string 7"},
      {"STRINGTABLE\n  1 \"a\"\n", 1, "STRINGTABLE has no END"},
      {"STRINGTABLE extra\nEND\n", 1, "unexpected 'extra'"},
      {"STRINGTABLE\nEND now\n", 2, "unexpected 'now' after END"},
      {"DIALOG 1 \"D\" 0 0 10 10\n  button 1 \"B\" 0 0 5 5\nDIALOG 2 \"E\" 0 0 10 10\nEND\n", 3,
       "DIALOG 1 of line 1 has no END before DIALOG"},
      {"DIALOG 1 \"D\" 0 0 10 10\nEND\nDIALOG 1 \"E\" 0 0 10 10\nEND\n", 3, "dialog 1 is already defined on line 1"},
      {"DIALOG 1 \"D\" 0 0 10 10\n  button 5 \"a\" 0 0 5 5\n  edit 5 \"\" 0 0 5 5\nEND\n", 3,
       "control 5 is already defined on line 2"},
      {"DIALOG 1 \"D\" 0 0 10\nEND\n", 1, "the height of DIALOG 1 is missing"},
      {"DIALOG 1 \"D\" 0 0 0 10\nEND\n", 1, "the width of DIALOG 1 must be 1 to"},
      {"DIALOG 1 \"D\" 0 0 10 10 floating\nEND\n", 1, "unknown style 'floating' of a dialog"},
      {"DIALOG 1 \"D\" 0 0 10 10\n  slider 5 \"\" 0 0 5 5\nEND\n", 2, "unknown control kind 'slider'"},
      {"DIALOG 1 \"D\" 0 0 10 10\n  button 5 0 0 5 5\nEND\n", 2, "the text of button 5 (a quoted string)"},
      {"DIALOG 1 \"D\" 0 0 10 10\n  button 5 \"\" 0 0 5 5 report\nEND\n", 2,
       "style 'report' does not apply to a button"},
      {"DIALOG 1 \"D\" 0 0 10 10\n  listview 5 \"\" 0 0 5 5 shiny\nEND\n", 2, "unknown style 'shiny' of a listview"},
      {"DIALOG 1 \"D\" 0 0 10 10\n  listview 5 \"\" 0 0 5 5 single multiple\nEND\n", 2,
       "'single' and 'multiple' exclude each other"},
      {"DIALOG 1 \"D\" 0 0 10 10\n  combobox 5 \"\" 0 0 5 5 sort\nEND\n", 2, "needs the style 'dropdown'"},
      {"DIALOG 1 \"D\" 0 0 10 10\n  button 5 \"\" 0 0 5 5\n  FONT 8 \"Sans\"\nEND\n", 3, "FONT must come once"},
      {"DIALOG 1 \"D\" 0 0 10 10\n  FONT 8 \"\"\nEND\n", 2, "the name of the FONT is empty"},
      {"MENU 3\nEND\n", 1, "MENU 3 has no items"},
      {"MENU 3\n  POPUP \"P\"\n    ITEM 9 \"x\"\nEND\n", 1, "MENU 3 has no END"},
      {"MENU 3\n  POPUP \"P\"\n    ITEM 0 \"x\"\n  END\nEND\n", 3, "the command of the ITEM must be 1 to 65535"},
      {"MENU 3\n  POPUP \"P\"\n    CHECK 9 \"x\"\n  END\nEND\n", 3, "unknown menu keyword 'CHECK'"},
      {"MENU 3\n  POPUP \"P\"\n  END\nEND\n", 2, "POPUP \"P\" has no items"},
      {"MENU 3\n  SEPARATOR x\nEND\n", 2, "unexpected 'x'"},
      {"ICON 4\n  COLOR \"a\" #000000\n  IMAGE 2 2\n    \"aa\"\n    \"aaa\"\n  END\nEND\n", 5,
       "has 3 characters, not 2"},
      {"ICON 4\n  COLOR \"a\" #000000\n  IMAGE 2 2\n    \"aa\"\n    \"ab\"\n  END\nEND\n", 5,
       "unknown palette character 'b' in column 2"},
      {"ICON 4\n  IMAGE 2 1\n    \".\\u00e9\"\n  END\nEND\n", 3, "unknown palette character U+00E9"},
      {"ICON 4\n  COLOR \"a\" #000000\n  IMAGE 2 2\n    \"aa\"\n  END\nEND\n", 3, "has 1 rows, not 2"},
      {"ICON 4\n  COLOR \"a\" #000000\n  IMAGE 1 1\n    \"a\"\n    \"a\"\n  END\nEND\n", 5, "more than 1 rows"},
      {"ICON 4\n  COLOR \"a\" #00000\nEND\n", 2, "'#00000' is not a colour"},
      {"ICON 4\n  COLOR \"a\" #0000GG\nEND\n", 2, "'#0000GG' is not a colour"},
      {"ICON 4\n  COLOR \".\" #000000\nEND\n", 2, "other than '.'"},
      {"ICON 4\n  COLOR \"a\" #000000\n  COLOR \"a\" #FFFFFF\nEND\n", 3, "'a' already has a COLOR"},
      {"ICON 4\n  COLOR \"a\" #000000\nEND\n", 1, "ICON 4 has no IMAGE"},
      {"ICON 4\n  IMAGE 1 1\n    \".\"\n  END\n  IMAGE 1 1\n    \".\"\n  END\nEND\n", 5,
       "already has an image of this size"},
      {"ICON 4\n  IMAGE 300 1\n  END\nEND\n", 2, "the width of the IMAGE must be 1 to 256"},
      {"ICON 4\n  IMAGE 1 1\n    \".\"\n", 2, "IMAGE 1x1 has no END"},
  };
  for (const auto& c : cases) {
    // A new table for each case keeps the numbers that cases share, such as string 1, from
    // clashing between them.
    ResourceTable table;
    table.add_string(99, L"kept");
    std::string error;
    EXPECT_FALSE(parse(c.source, table, error)) << c.source;
    EXPECT_EQ(error.rfind("line " + std::to_string(c.line) + ": ", 0), 0u) << error << "\n" << c.source;
    EXPECT_NE(error.find(c.says), std::string::npos) << error << "\n" << c.source;
    // A failed parse leaves the table as it was.
    ASSERT_NE(table.find_string(99), nullptr) << c.source;
    // Several sources define string 1 correctly before their fault. Finding it here would mean
    // that parse had written to the table before it knew the whole source was good.
    EXPECT_EQ(table.find_string(1), nullptr) << c.source;
  }
}

// Runs parse on every proper prefix of kGood, from the empty text to all but the last byte. The
// cuts are made by bytes, so they fall inside keywords, numbers, escapes and quoted strings, and
// also within the UTF-8 sequence of the ü.
TEST(ResParser, CutSourceNeverBreaksTheReader) {
  for (std::size_t size = 0; size < kGood.size(); ++size) {
    ResourceTable table;
    std::string error;
    // A prefix that stops between two blocks may be valid source, so success is accepted; a
    // failure still has to name a line.
    if (!parse(kGood.substr(0, size), table, error)) {
      EXPECT_EQ(error.rfind("line ", 0), 0u) << size << ": " << error;
    }
  }
}

}  // namespace
