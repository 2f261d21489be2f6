// object_scan.cpp - what the database reads in an object's text.
#include "dxf/object_scan.h"

#include "db/unloaded.h"
#include "db/xdata.h"
#include "dxf/names.h"
#include "dxf/tag_view.h"
#include "dxf/tokenizer.h"
#include "support/text.h"

namespace brimlo::dxf {

// Scans from the start of the text and keeps nothing until the first 1001 pair. A pair the
// tokenizer cannot read ends the scan, and the items gathered so far are returned without an
// error.
std::vector<db::XdataItem> xdata_from_text(std::string_view object_text) {
  std::vector<db::XdataItem> items;
  Tokenizer tok(object_text);
  RawTag tag;
  bool started = false;
  // Points are three tags in the file (1010, 1020, 1030) and one item here.
  while (!tok.at_end() && tok.next(tag) == Brim::eOk) {
    if (tag.code == 1001) started = true;
    if (!started || tag.code < 1000) continue;
    // The item keeps the code of its first pair: 1010 "1", 1020 "2", 1030 "3" become one item of
    // code 1010 with value "1\n2\n3". With no point item before it, such a pair becomes an item of
    // its own.
    if (tag.code >= 1020 && tag.code <= 1033 && !items.empty() && db::is_xdata_point(items.back().code)) {
      items.back().value += '\n';
      items.back().value += tag.value;
      continue;
    }
    items.push_back({tag.code, std::string(tag.value)});
  }
  return items;
}

// The result points into object_text, so that text must outlive it. An absent code and a tokenizer
// fault before it both give nullopt.
std::optional<std::string_view> value_of(std::string_view object_text, int code) {
  Tokenizer tok(object_text);
  RawTag tag;
  while (!tok.at_end() && tok.next(tag) == Brim::eOk) {
    if (tag.code == 1001) break;
    if (tag.code == code) return tag.value;
  }
  return std::nullopt;
}

// Calls found in text order for each match, repeats included; the names passed are views into
// entity_text.
void names_in_entity(std::string_view entity_text, bool styles, bool blocks,
                     const std::function<void(db::NamedIn, std::string_view)>& found) {
  Tokenizer tok(entity_text);
  RawTag tag;
  std::string_view subclass;
  while (!tok.at_end() && tok.next(tag) == Brim::eOk) {
    if (tag.code == 1001) break;
    if (tag.code == 100) subclass = tag.value;
    if (styles && tag.code == 7) found(db::NamedIn::kTextStyle, tag.value);
    if (blocks && tag.code == 2 && subclass != names::kSubclassEntity) found(db::NamedIn::kDimensionBlock, tag.value);
  }
}

void note_unloaded(db::UnloadedEntities& unloaded, const TagView& view) {
  unloaded.note_handle(view.handle());
  // An entity naming no layer lies on layer 0.
  const RawTag* layer = view.common(8);
  unloaded.note_layer(layer ? layer->value : "0");
  if (const RawTag* linetype = view.common(6)) unloaded.note_name(unloaded.linetype_names, linetype->value);
  std::string_view type = view.type();
  bool names_style = type == "TEXT" || type == "MTEXT" || type == "ATTRIB" || type == "ATTDEF" || type == "SHAPE";
  bool names_block = type == "INSERT" || type == "DIMENSION";
  // Other types skip the walk over their tags, since only their layer and linetype are noted.
  if (!names_style && !names_block) return;
  bool saw_block = false;
  view.each([&](std::string_view subclass, const RawTag& t) {
    if (names_style && t.code == 7) {
      unloaded.note_name(unloaded.style_names, t.value);
    } else if (names_block && t.code == 2 && !saw_block && subclass != names::kSubclassEntity) {
      // Only the first matching code 2 counts as the block name, whereas each code 7 is noted as a
      // style.
      saw_block = true;
      unloaded.note_name(unloaded.block_names, t.value);
    }
    return true;
  });
}

}  // namespace brimlo::dxf
