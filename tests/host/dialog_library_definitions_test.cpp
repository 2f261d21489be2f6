// The host's definition files: the XML reader, the shipped task dialogs and
// tool tips, and faulty definitions.
#include <gtest/gtest.h>

#include <string>

#include "dialog_library/component_files.h"
#include "dialog_library/task_definitions.h"
#include "dialog_library/tool_tips.h"
#include "dialog_library/xml_reader.h"
#include "support/text.h"

namespace {

using namespace brimlo::uilib;

// Checks how definitions get from text to usable dialogs: XML is parsed into an element tree, a
// component name is turned into a file path, and a task dialog or tool tip is then looked up by
// key. Malformed input is given as inline strings, while the shipped files are opened through the
// two names below and must be reachable when the tests run. The XML reader and the task lookups
// report a failure as a null or false result together with an error text, so the tests check both.
constexpr const wchar_t* kTaskFile = L"/BmTaskDialogs;component/TaskDialogs.xaml";
// Component has a capital C here and a small one in kTaskFile; both names must resolve, so the
// word is matched without regard to case.
constexpr const wchar_t* kTipFile = L"/BmDialogToolTips;Component/DialogToolTips.xaml";

TEST(XmlReader, ReadsElementsAttributesTextAndReferences) {
  std::string error;
  auto root = parse_xml(
      "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- c -->\n<a k='1 &amp; 2' j=\"&#x41;&#66;\">x &lt;<b/>y<![CDATA[<z>]]>"
      "<c n=\"\xC3\xA4\">t</c></a>\n",
      error);
  ASSERT_TRUE(root) << error;
  EXPECT_EQ(root->name, L"a");
  EXPECT_EQ(*root->attribute(L"k"), L"1 & 2");
  EXPECT_EQ(*root->attribute(L"j"), L"AB");
  // An element's text joins its own pieces around the children, with CDATA taken literally; the t
  // inside c is not part of it.
  EXPECT_EQ(root->text, L"x <y<z>");
  ASSERT_EQ(root->children.size(), 2u);
  EXPECT_EQ(root->child(L"c")->text, L"t");
  EXPECT_EQ(*root->child(L"c")->attribute(L"n"), L"\u00e4");
  EXPECT_EQ(root->child(L"c")->line, 3);
}

TEST(XmlReader, RefusesMalformedDocumentsWithTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "line 1: the document has no root element"},
      {"<a>", "line 1: element a is not closed"},
      {"<a>\n</b>", "line 2: </b> closes <a>"},
      {"<a x='1' x='2'/>", "line 1: attribute x is given twice"},
      {"<a x=1/>", "line 1: a quoted attribute value was expected"},
      {"<a>&nbsp;</a>", "line 1: an unknown entity '&nbsp;'"},
      {"<a>&#0;</a>", "line 1: a character reference out of range"},
      {"<a/><b/>", "line 1: text after the root element"},
      {"<a><!-- open </a>", "line 1: unterminated comment"},
      {"<!DOCTYPE a><a/>", "line 1: document type declarations are not supported"},
      {"<a x='1'y='2'/>", "line 1: a blank was expected between attributes"},
  };
  // The whole message is compared, so the wording and the line number are both fixed. For the
  // mismatched tag the line is that of the closing tag, 2, not the line where a was opened.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(parse_xml(c.text, error), nullptr) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(ComponentFiles, NamesLeadIntoTheHostFolderOnly) {
  std::string file = component_file(kTaskFile);
  // The suffix /TaskDialogs.xaml has 17 characters. A shorter result would make size() - 17 wrap
  // around and substr throw, so the length is asserted first.
  ASSERT_GT(file.size(), 17u);
  EXPECT_EQ(file.substr(file.size() - 17), "/TaskDialogs.xaml");
  // Each name breaks one part of the form: the leading slash and component, the word component,
  // the name before the semicolon, a path that climbs or starts anew, and an empty file name. The
  // refusal is an empty string.
  for (const wchar_t* bad : {L"TaskDialogs.xaml", L"/BmTaskDialogs;TaskDialogs.xaml", L";component/TaskDialogs.xaml",
                             L"/X;component/../TaskDialogs.xaml", L"/X;component//etc/passwd", L"/X;component/"})
    EXPECT_EQ(component_file(bad), "") << brimlo::text::narrow(bad);
}

TEST(TaskDefinitions, ShippedDialogsOfferTheirButtons) {
  TaskDefinition d;
  std::string error;
  ASSERT_TRUE(load_task_definition(kTaskFile, L"BmStratmap.ChangesNotSaved", {}, d, error)) << error;
  ASSERT_EQ(d.buttons.size(), 3u);
  EXPECT_EQ(d.buttons[0].id, 1001);
  EXPECT_EQ(d.buttons[0].text, L"Save the mappings first");
  EXPECT_TRUE(d.buttons[0].command_link);
  EXPECT_EQ(d.buttons[1].id, 1002);
  EXPECT_EQ(d.buttons[1].text, L"Translate without saving");
  EXPECT_EQ(d.buttons[2].id, 2);
  EXPECT_FALSE(d.buttons[2].command_link);
  EXPECT_EQ(d.default_button, 1001);
  EXPECT_EQ(d.icon, TaskIcon::warning);
  EXPECT_EQ(d.content.find(L"  "), std::wstring::npos) << "line breaks of the file are collapsed";

  // The same d is filled again. One button instead of four shows that a load replaces the earlier
  // contents rather than adding to them.
  ASSERT_TRUE(load_task_definition(kTaskFile, L"BmStratmap.InvalidTransparencyValue", {}, d, error)) << error;
  ASSERT_EQ(d.buttons.size(), 1u);
  EXPECT_EQ(d.buttons[0].id, 1);

  // Every definition of the file loads.
  std::vector<std::wstring> keys;
  ASSERT_TRUE(task_definition_keys(kTaskFile, keys, error)) << error;
  // Without a minimum count an empty key list would let the loop below pass without loading
  // anything.
  EXPECT_GE(keys.size(), 4u);
  for (const std::wstring& key : keys)
    EXPECT_TRUE(load_task_definition(kTaskFile, key, {L"a", L"b", L"c"}, d, error)) << error;
}

TEST(TaskDefinitions, UnknownKeysAndFilesFail) {
  TaskDefinition d;
  std::string error;
  EXPECT_FALSE(load_task_definition(kTaskFile, L"BmStratmap.NoSuchDialog", {}, d, error));
  EXPECT_NE(error.find("no task dialog 'BmStratmap.NoSuchDialog'"), std::string::npos) << error;
  EXPECT_FALSE(load_task_definition(kTaskFile, L"bmstratmap.changesnotsaved", {}, d, error)) << "keys keep their case";
  EXPECT_FALSE(
      load_task_definition(L"/BmTaskDialogs;component/Missing.xaml", L"BmStratmap.ChangesNotSaved", {}, d, error));
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

// Placeholders count from zero, so with two values {0} is A and {1} is B. {2} has no value and {x}
// is no number; both stay as written instead of failing the load.
TEST(TaskDefinitions, ValuesReplacePlaceholders) {
  std::string error;
  auto root = parse_xml(
      "<TaskDialogs><TaskDialog Key='k' Caption='{0}'><Content>{1} and {0}, not {2} or {x}</Content>"
      "<Button Id='7' Text='Use {1}'/></TaskDialog></TaskDialogs>",
      error);
  ASSERT_TRUE(root) << error;
  TaskDefinition d;
  ASSERT_TRUE(find_task_definition(*root, L"k", {L"A", L"B"}, d, error)) << error;
  EXPECT_EQ(d.caption, L"A");
  EXPECT_EQ(d.content, L"B and A, not {2} or {x}");
  EXPECT_EQ(d.buttons[0].text, L"Use B");
  // No DefaultButton attribute is given, so the only button becomes the default.
  EXPECT_EQ(d.default_button, 7);
}

TEST(TaskDefinitions, FaultyDefinitionsAreRefused) {
  const struct {
    const char* body;
    const char* error;
  } cases[] = {
      {"<Content>c</Content>", "offers no button"},
      {"<Button Id='0' Text='x'/><Content>c</Content>", "needs an Id from 1 to 65535"},
      {"<Button Id='1'/><Content>c</Content>", "button 1 needs a Text"},
      {"<Button Id='1' Text='a'/><Button Id='1' Text='b'/><Content>c</Content>", "button 1 is given twice"},
      {"<Button Id='1' Text='a'/>", "has neither MainInstruction nor Content"},
      {"<Button Id='1' Text='a'/><Content>c</Content><Picture/>", "unknown element <Picture>"},
  };
  for (const auto& c : cases) {
    std::string error;
    auto root =
        parse_xml(std::string("<TaskDialogs><TaskDialog Key='k'>") + c.body + "</TaskDialog></TaskDialogs>", error);
    // The bodies are well-formed XML, so a refusal has to come from the definition rules and not
    // from the parser.
    ASSERT_TRUE(root) << error;
    TaskDefinition d;
    EXPECT_FALSE(find_task_definition(*root, L"k", {}, d, error)) << c.body;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.body << ": " << error;
  }
  // DefaultButton is an attribute of TaskDialog itself, and the table above only varies what
  // stands inside that element, so this case builds its own document.
  std::string error;
  auto root = parse_xml(
      "<TaskDialogs><TaskDialog Key='k' DefaultButton='3'><Content>c</Content>"
      "<Button Id='1' Text='a'/></TaskDialog></TaskDialogs>",
      error);
  TaskDefinition d;
  EXPECT_FALSE(find_task_definition(*root, L"k", {}, d, error));
  EXPECT_NE(error.find("the default button is none of the buttons"), std::string::npos) << error;
}

TEST(ToolTips, ShippedTipsAreFoundByPrefixAndId) {
  ToolTip tip;
  // The key is the dialog's help prefix followed by the control id, here BmStratmap. and 1001.
  ASSERT_TRUE(find_tool_tip(kTipFile, L"BmStratmap.1001", tip));
  EXPECT_EQ(tip.title, L"Map");
  EXPECT_EQ(tip.description, L"Maps the selected drawing layers to the selected standard layer.");
  EXPECT_FALSE(find_tool_tip(kTipFile, L"BmStratmap.4711", tip));
  // This key does exist in the task file, so the lookup must fail because of the kind of file and
  // not because of a missing key.
  EXPECT_FALSE(find_tool_tip(kTaskFile, L"BmStratmap.ChangesNotSaved", tip)) << "not a tool-tip file";
}

}  // namespace
