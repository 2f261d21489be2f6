// object_text.cpp - text of added and repaired objects.
#include "dxf/object_text.h"

#include "db/access.h"
#include "db/store.h"
#include "dxf/object_fields.h"
#include "dxf/object_types.h"
#include "dxf/tag_writer.h"

namespace brimlo::dxf {

using db::Access;

// The pairs go out in the line style parse() took from the first line of the drawing, so added
// objects match the text around them.
std::string text_of(const db::Store& store, const Pairs& pairs) {
  StringSink sink;
  TagWriter out(sink, store.contents().style);
  for (const auto& [code, value] : pairs) out.tag(code, value);
  return std::move(sink.text);
}

// TagEdit starts from the object's present span. The store takes the new text before the span is
// set, because the local sink does not outlive this call.
void edit_text(db::Store& store, BmDbObject& object, const std::function<void(TagEdit&)>& edit) {
  TagEdit tags(Access::span(object));
  edit(tags);
  StringSink sink;
  TagWriter out(sink, store.contents().style);
  for (const OutTag& t : tags.tags()) out.tag(t.code, t.value);
  Access::set_span(object, store.keep(std::move(sink.text)));
}

std::string_view table_name(const BmDbSymbolTable& table) {
  Tokenizer tok(Access::span(table));
  RawTag t;
  while (!tok.at_end() && tok.next(t) == Brim::eOk)
    if (t.code == 2) return trimmed(t.value);
  return {};
}

BmDbObject* add_object(db::Store& store, Pairs pairs, std::uint64_t owner) {
  if (pairs.empty()) return nullptr;
  std::uint64_t handle = store.new_handle();
  // The front pair must be the "0" pair, since its value picks the code: 105 for DIMSTYLE, whose
  // code 5 pairs then stay untouched.
  int code = handle_code(pairs.front().second);
  bool handled = false, owned = false;
  for (auto& [c, value] : pairs) {
    if (c == code && !handled)
      value = format_handle(handle), handled = true;
    else if (c == 330 && !owned)
      value = format_handle(owner), owned = true;
  }
  // The handle goes in first: with a lone "0" pair, begin() + 2 would otherwise lie past the end.
  if (!handled) pairs.insert(pairs.begin() + 1, {code, format_handle(handle)});
  if (!owned) pairs.insert(pairs.begin() + 2, {330, format_handle(owner)});
  Pending pending;
  return object_from_text(store.keep(text_of(store, pairs)), store, pending, handle);
}

}  // namespace brimlo::dxf
