// dialog_parser.cpp - DIALOG blocks: the dialog's line, an optional FONT line
// and one line per control.
#include <initializer_list>
#include <map>

#include "resources/block_parsers.h"

namespace brimlo::res {

namespace {

// The range of a signed 16-bit number. Positions may lie anywhere in it; widths and heights run
// from 1 to its upper end.
constexpr long kMinCoordinate = -32768;
constexpr long kMaxCoordinate = 32767;

struct KindWord {
  std::string_view word;
  ControlKind kind;
};

// Spellings are matched exactly, so "Button" is an unknown kind. word_of reads the table the other
// way for error messages, so a new kind needs its row here to be both parsed and named.
constexpr KindWord kKinds[] = {
    {"button", ControlKind::button},      {"defbutton", ControlKind::defbutton}, {"checkbox", ControlKind::checkbox},
    {"edit", ControlKind::edit},          {"combobox", ControlKind::combobox},   {"listview", ControlKind::listview},
    {"static", ControlKind::static_text}, {"groupbox", ControlKind::groupbox},
};

// One bit per kind lets a style's set of kinds fit in one unsigned, which requires the kinds'
// values to stay below its width in bits.
constexpr unsigned bit(ControlKind kind) { return 1u << static_cast<unsigned>(kind); }
constexpr unsigned kAllKinds = ~0u;

struct StyleWord {
  std::string_view word;
  ControlStyle style;
  unsigned kinds;  ///< bits of the kinds that take the word
};

constexpr StyleWord kControlStyles[] = {
    {"disabled", ControlStyle::disabled, kAllKinds},
    {"hidden", ControlStyle::hidden, kAllKinds},
    {"group", ControlStyle::group, kAllKinds},
    {"notabstop", ControlStyle::notabstop, kAllKinds},
    {"readonly", ControlStyle::readonly, bit(ControlKind::edit)},
    {"password", ControlStyle::password, bit(ControlKind::edit)},
    {"multiline", ControlStyle::multiline, bit(ControlKind::edit)},
    {"number", ControlStyle::number, bit(ControlKind::edit)},
    {"dropdown", ControlStyle::dropdown, bit(ControlKind::combobox)},
    {"dropdownlist", ControlStyle::dropdownlist, bit(ControlKind::combobox)},
    {"sort", ControlStyle::sort, bit(ControlKind::combobox)},
    {"report", ControlStyle::report, bit(ControlKind::listview)},
    {"single", ControlStyle::single, bit(ControlKind::listview)},
    {"multiple", ControlStyle::multiple, bit(ControlKind::listview)},
    {"showselalways", ControlStyle::showselalways, bit(ControlKind::listview)},
    {"sortheader", ControlStyle::sortheader, bit(ControlKind::listview)},
    {"noheader", ControlStyle::noheader, bit(ControlKind::listview)},
    {"left", ControlStyle::left, bit(ControlKind::static_text)},
    {"center", ControlStyle::center, bit(ControlKind::static_text)},
    {"right", ControlStyle::right, bit(ControlKind::static_text)},
};

// Words of one group exclude each other.
const std::initializer_list<ControlStyle> kExclusive[] = {
    {ControlStyle::dropdown, ControlStyle::dropdownlist},
    {ControlStyle::single, ControlStyle::multiple},
    {ControlStyle::left, ControlStyle::center, ControlStyle::right},
};

struct DialogStyleWord {
  std::string_view word;
  DialogStyle style;
};

constexpr DialogStyleWord kDialogStyles[] = {
    {"modal", DialogStyle::modal},
    {"resizable", DialogStyle::resizable},
    {"center", DialogStyle::center},
    {"contexthelp", DialogStyle::contexthelp},
};

std::string_view word_of(ControlKind kind) {
  for (const auto& k : kKinds) {
    if (k.kind == kind) return k.word;
  }
  return {};
}

std::string_view word_of(ControlStyle style) {
  for (const auto& s : kControlStyles) {
    if (s.style == style) return s.word;
  }
  return {};
}

std::uint32_t bits(ControlStyle style) { return static_cast<std::uint32_t>(style); }

// Reads style words up to the end of the line and ORs their bits into control.styles, so a
// repeated word changes nothing. control.kind must be set before the call, since it decides which
// words are accepted. Rules about combinations wait until the whole line is read, which leaves the
// order of the words free.
bool read_control_styles(FieldReader& fields, ControlTemplate& control) {
  std::string kind(word_of(control.kind));
  while (!fields.at_end()) {
    std::string word;
    if (!fields.word("a style word", word)) return false;
    const StyleWord* style = nullptr;
    for (const auto& s : kControlStyles) {
      if (s.word == word) style = &s;
    }
    if (!style) return fields.fail("unknown style '" + word + "' of a " + kind);
    // A known word on the wrong kind gets its own message: "sort" on a button is found in the
    // table, but its kinds hold only the combobox bit, so the AND gives 0.
    if (!(style->kinds & bit(control.kind))) return fields.fail("style '" + word + "' does not apply to a " + kind);
    control.styles |= bits(style->style);
  }
  // given holds the first style of the group that is set, in the group's order and not the line's:
  // "dropdownlist dropdown" is reported as 'dropdown' and 'dropdownlist'.
  for (const auto& group : kExclusive) {
    std::string given;
    for (ControlStyle style : group) {
      if (!control.has(style)) continue;
      if (!given.empty())
        return fields.fail("styles '" + given + "' and '" + std::string(word_of(style)) + "' exclude each other");
      given = word_of(style);
    }
  }
  // The exclusive groups refuse two of these styles but accept neither, so a combobox needs this
  // check as well to end up with exactly one.
  if (control.kind == ControlKind::combobox && !control.has(ControlStyle::dropdown) &&
      !control.has(ControlStyle::dropdownlist))
    return fields.fail("a combobox needs the style 'dropdown' or 'dropdownlist'");
  return true;
}

// Takes four fields in the order x, y, width, height. The && chain stops at the first field that
// fails, so the error describes that field and the later ones are not read.
bool read_box(FieldReader& fields, std::string_view of, int& x, int& y, int& cx, int& cy) {
  std::string suffix = " of " + std::string(of);
  return fields.number("x" + suffix, kMinCoordinate, kMaxCoordinate, x) &&
         fields.number("y" + suffix, kMinCoordinate, kMaxCoordinate, y) &&
         fields.number("the width" + suffix, 1, kMaxCoordinate, cx) &&
         fields.number("the height" + suffix, 1, kMaxCoordinate, cy);
}

// control_lines: the line of each control number already in the dialog.
bool parse_control(ParseContext& context, const SourceLine& line, std::string_view kind_word, DialogTemplate& dialog,
                   std::map<int, int>& control_lines) {
  ControlTemplate control;
  const KindWord* kind = nullptr;
  for (const auto& k : kKinds) {
    if (k.word == kind_word) kind = &k;
  }
  // The kind is settled before any field is read, because the messages for the fields and the
  // check of the styles both depend on it.
  if (!kind) return context.fail(line.number, "unknown control kind '" + std::string(kind_word) + "'");
  control.kind = kind->kind;
  FieldReader fields(line, context);
  // -1 is accepted here, below kMinId, as the number of a control that needs none of its own; 0 is
  // accepted too, but counts as an ordinary number.
  if (!fields.number("the number of the " + std::string(kind_word), -1, kMaxId, control.id)) return false;
  std::string name = std::string(kind_word) + " " + std::to_string(control.id);
  if (!fields.text("the text of " + name, control.text)) return false;
  if (!read_box(fields, name, control.x, control.y, control.cx, control.cy)) return false;
  if (!read_control_styles(fields, control)) return false;
  // Controls numbered -1 may repeat and are not recorded. For other numbers try_emplace leaves an
  // existing entry alone, so it->second is still the line of the first definition when a second
  // one turns up.
  if (control.id != -1) {
    auto [it, added] = control_lines.try_emplace(control.id, line.number);
    if (!added)
      return fields.fail("control " + std::to_string(control.id) + " is already defined on line " +
                         std::to_string(it->second));
  }
  dialog.controls.push_back(std::move(control));
  return true;
}

// Reads the opening line: number, caption, box, then style words until the line ends. The number
// comes first so that later messages can name the dialog.
bool read_dialog_line(ParseContext& context, const SourceLine& opener, DialogTemplate& dialog) {
  FieldReader fields(opener, context);
  if (!fields.number("the number of the DIALOG", kMinId, kMaxId, dialog.id)) return false;
  std::string name = "DIALOG " + std::to_string(dialog.id);
  if (!fields.text("the caption of " + name, dialog.caption)) return false;
  if (!read_box(fields, name, dialog.x, dialog.y, dialog.cx, dialog.cy)) return false;
  while (!fields.at_end()) {
    std::string word;
    if (!fields.word("a style word", word)) return false;
    const DialogStyleWord* style = nullptr;
    for (const auto& s : kDialogStyles) {
      if (s.word == word) style = &s;
    }
    if (!style) return fields.fail("unknown style '" + word + "' of a dialog");
    dialog.styles |= static_cast<std::uint32_t>(style->style);
  }
  // Registered last, so a fault within the line itself is reported before one that concerns its
  // number.
  return context.define("dialog", dialog.id, opener.number);
}

}  // namespace

// Reads the opening line, then sends each line of the block either to the FONT branch or to
// parse_control. The dialog is built in a local and moved into the table only after the block has
// ended, so a failure at any step leaves the table without a partial dialog.
bool parse_dialog(ParseContext& context, const SourceLine& opener, ResourceTable& table) {
  DialogTemplate dialog;
  if (!read_dialog_line(context, opener, dialog)) return false;
  std::string name = "DIALOG " + std::to_string(dialog.id);
  std::map<int, int> control_lines;
  for (;;) {
    const SourceLine* line = nullptr;
    if (!context.next_in_block(opener, name, line)) return false;
    // Success with a null line marks the end of the block; a failure has already returned above.
    if (!line) break;
    // front() relies on tokenize leaving out lines without tokens.
    const Token& first = line->tokens.front();
    if (first.quoted) return context.fail(line->number, "expected a control kind, found " + describe(first));
    if (first.word != "FONT") {
      if (!parse_control(context, *line, first.word, dialog, control_lines)) return false;
      continue;
    }
    // A font name that is not empty doubles as the mark that FONT was already read, so no separate
    // flag is kept.
    if (!dialog.controls.empty() || !dialog.font_name.empty())
      return context.fail(line->number, "FONT must come once, before the controls");
    FieldReader fields(*line, context);
    if (!fields.number("the size of the FONT", 1, 72, dialog.font_size) ||
        !fields.text("the name of the FONT", dialog.font_name) || !fields.end())
      return false;
    // Besides being no use as a font, an empty name would defeat the check above and let a second
    // FONT line through.
    if (dialog.font_name.empty()) return context.fail(line->number, "the name of the FONT is empty");
  }
  table.add_dialog(std::move(dialog));
  return true;
}

}  // namespace brimlo::res
