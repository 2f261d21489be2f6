// load_context.cpp - making objects as the reader reads them, and the lines
// that report its repairs.
#include "dxf/load_context.h"

#include "db/access.h"
#include "db/store.h"
#include "dxf/object_text.h"
#include "dxf/object_types.h"
#include "support/text.h"

namespace brimlo::dxf {

using db::Access;

namespace {

// The parts of one report line, joined as verb, count, noun and reason: two added tables give
// "added 2 tables that the drawing lacked".
struct RepairText {
  const char* verb;
  const char* one;   ///< the object repaired, singular
  const char* many;  ///< plural
  const char* why;
};

// In the order of Repair.
constexpr RepairText kRepairTexts[] = {
    {"removed", "ENDSEC", "ENDSECs", "that stood in the middle of the header"},
    {"added", "table", "tables", "that the drawing lacked"},
    {"gave new handles to", "object", "objects", "whose handle was used twice"},
    {"repaired", "entity", "entities", "that named a missing owner"},
    {"added records for", "block", "blocks", "that had none"},
    {"added the blocks of", "block record", "block records", "that had none"},
    {"added", "layout block", "layout blocks", "that the drawing lacked"},
    {"repaired", "link between a layout and its block", "links between layouts and blocks",
     "that named a missing object"},
    {"added", "layout", "layouts", "that model space or paper space lacked"},
};
// A new Repair without a row here does not compile. The order of the rows is not checked, so a row
// in the wrong place would give the wrong message.
static_assert(std::size(kRepairTexts) == static_cast<std::size_t>(Repair::kCount));

constexpr std::size_t kNamesShown = 5;

}  // namespace

// Counts each repair but keeps one name more than is shown: the sixth is never printed and only
// tells lines() that there are more. An empty name is counted and not listed.
void Repairs::note(Repair kind, std::string_view what) {
  auto k = static_cast<std::size_t>(kind);
  ++counts_[k];
  if (!what.empty() && names_[k].size() <= kNamesShown) names_[k].emplace_back(what);
}

// One line for each kind of repair that happened, in the order of Repair. Seven named tables give
// "added 7 tables", the reason, the first five names and ", ...".
std::vector<std::string> Repairs::lines() const {
  std::vector<std::string> out;
  for (std::size_t k = 0; k < counts_.size(); ++k) {
    if (counts_[k] == 0) continue;
    const RepairText& t = kRepairTexts[k];
    std::string line =
        std::string(t.verb) + " " + std::to_string(counts_[k]) + " " + (counts_[k] == 1 ? t.one : t.many) + " " + t.why;
    for (std::size_t i = 0; i < names_[k].size() && i < kNamesShown; ++i) line += (i == 0 ? ": " : ", ") + names_[k][i];
    if (names_[k].size() > kNamesShown) line += ", ...";
    out.push_back(std::move(line));
  }
  return out;
}

// seen_apps lets each spelling of a name reach the store once, so the folding is not repeated for
// every object with extended data.
void LoadContext::note_apps(std::span<const RawTag> xdata) {
  for (const RawTag& t : xdata)
    if (t.code == 1001 && seen_apps.insert(t.value).second) store.use_app(text::folded(text::widen(t.value)));
}

// Ties a new object to its text, database and owner and registers its handle. Objects without a
// handle, or whose handle the store does not adopt, are collected in lists to get one later.
void LoadContext::own(BmDbObject& object, const TagView& split, std::string_view type, std::string_view text) {
  Access::type(object) = type;
  Access::set_span(object, text, cursor.styled(text));
  Access::db(object) = store.database();
  Access::owner(object) = split.owner();
  std::uint64_t handle = split.handle();
  if (handle == 0) {
    unhandled.push_back(&object);
  } else {
    if (!store.adopt(&object, handle)) rehandled.push_back(&object);
    // Counted even when the handle was not adopted, so max_handle covers every handle read here.
    max_handle = std::max(max_handle, handle);
  }
}

BmDbObject* LoadContext::make(std::string_view type, std::span<const RawTag> tags, std::string_view text,
                              const Preread* pre) {
  const TagView* split = pre ? &pre->view : nullptr;
  if (!split) {
    view.split(type, tags);
    split = &view;
  }
  // Points either to the caller's Preread or to the member `view`, which the next split
  // overwrites, so it describes only the object made last.
  made_view_ = split;
  const TagView& view = *split;
  auto fail_here = [&](std::string detail) {
    std::string_view file = cursor.text();
    bool in_file = text.data() >= file.data() && text.data() < file.data() + file.size();
    cursor.fail(Brim::eBadDxfValue, in_file ? cursor.line_of(static_cast<std::uint64_t>(text.data() - file.data())) : 0,
                std::move(detail));
    return nullptr;
  };
  // Tested before the object is created, so a malformed handle is never registered.
  if (!view.identity_ok()) return fail_here("malformed handle in " + std::string(type));
  BmDbObject* object = pre ? create_object(store, view, pre->maker) : create_object(store, view);
  own(*object, view, type, text);
  note_apps(view.xdata());
  std::string reason;
  if (!load_fields(*object, view, store, pending, reason, pre ? &pre->places : nullptr)) return fail_here(reason);
  return object;
}

BmDbSymbolTable* LoadContext::make_table(std::string_view type, std::span<const RawTag> tags, std::string_view text) {
  const RawTag* name_tag = nullptr;
  for (const RawTag& t : tags)
    if (t.code == 2) {
      name_tag = &t;
      break;
    }
  // The first 2 tag names the table; without one the name is empty. Only known kinds are refused a
  // second time, as other tables have no kind to compare.
  std::string_view name = name_tag ? trimmed(name_tag->value) : std::string_view();
  // Records of one kind belong in one table: which of two would a reader take?
  const TableType* kind = table_type(name);
  for (const BmDbSymbolTable* t : store.contents().tables)
    if (kind && table_name(*t) == name) {
      cursor.fail(Brim::eBadDxfStructure, cursor.line(), "a second " + std::string(name) + " table");
      return nullptr;
    }
  view.split(type, tags);
  made_view_ = &view;
  if (!view.identity_ok()) {
    cursor.fail(Brim::eBadDxfValue, cursor.line(), "malformed handle of table " + std::string(name));
    return nullptr;
  }
  BmDbSymbolTable* table = create_table(store, name);
  own(*table, view, type, text);
  store.filling().tables.push_back(table);
  // Known kinds are also attached to the store; a table of another name is only in the list.
  if (kind) kind->attach(store, table);
  return table;
}

BmDbObject* LoadContext::synthesize(std::string text) {
  // Kept before it is split, because the tags and the object's span refer to this text after the
  // call. The first pair then decides whether a table or another object is made.
  std::string_view kept = store.keep(std::move(text));
  Tokenizer tok(kept);
  RawTag zero, t;
  if (tok.next(zero) != Brim::eOk) return nullptr;
  std::vector<RawTag> tags;
  while (!tok.at_end() && tok.next(t) == Brim::eOk) tags.push_back(t);
  if (zero.value == "TABLE") return make_table(zero.value, tags, kept);
  return make(zero.value, tags, kept);
}

}  // namespace brimlo::dxf
