// menu_parser.cpp - MENU blocks: items, separators and nested popups.
#include "resources/block_parsers.h"
#include "support/text.h"

namespace brimlo::res {

namespace {

// Reads the items of the block that opener began (the MENU or a POPUP).
bool parse_items(ParseContext& context, const SourceLine& opener, const std::string& block,
                 std::vector<MenuItem>& items) {
  // Each call consumes lines up to the END of its own block, so after a nested popup the loop goes
  // on with the line behind that popup's END.
  for (;;) {
    const SourceLine* line = nullptr;
    if (!context.next_in_block(opener, block, line)) return false;
    if (!line) break;
    FieldReader fields(*line, context, 0);
    std::string keyword;
    if (!fields.word("ITEM, SEPARATOR or POPUP", keyword)) return false;
    // A fresh item per line; ITEM leaves kind at its default, while the other two keywords set it.
    MenuItem item;
    if (keyword == "ITEM") {
      if (!fields.number("the command of the ITEM", kMinId, kMaxId, item.command) ||
          !fields.text("the text of the ITEM", item.text) || !fields.end())
        return false;
    } else if (keyword == "SEPARATOR") {
      item.kind = MenuItemKind::separator;
      if (!fields.end()) return false;
    } else if (keyword == "POPUP") {
      item.kind = MenuItemKind::popup;
      if (!fields.text("the text of the POPUP", item.text) || !fields.end()) return false;
      // The POPUP line becomes the opener of the nested block, and its items go straight into this
      // item's children. The recursion is as deep as the popups are nested.
      if (!parse_items(context, *line, "POPUP \"" + text::narrow(item.text) + "\"", item.children)) return false;
    } else {
      return fields.fail("unknown menu keyword '" + keyword + "'");
    }
    // Moved only after the children are complete, so a popup takes its whole subtree along.
    items.push_back(std::move(item));
  }
  // Applies to the MENU and to each POPUP alike. The error names the opening line, since an empty
  // block has no line of its own to blame.
  if (items.empty()) return context.fail(opener.number, block + " has no items");
  return true;
}

}  // namespace

// Registers the number, then lets parse_items build the whole tree in a local menu, which reaches
// the table only if every level succeeded.
bool parse_menu(ParseContext& context, const SourceLine& opener, ResourceTable& table) {
  Menu menu;
  FieldReader fields(opener, context);
  if (!fields.number("the number of the MENU", kMinId, kMaxId, menu.id) || !fields.end()) return false;
  if (!context.define("menu", menu.id, opener.number)) return false;
  if (!parse_items(context, opener, "MENU " + std::to_string(menu.id), menu.items)) return false;
  table.add_menu(std::move(menu));
  return true;
}

}  // namespace brimlo::res
