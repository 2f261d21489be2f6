// reader.cpp - reads DXF text into a store, in stages: the text as UTF-8,
// its object spans (object_spans), the sections and their objects
// (section_loaders, which split each object's tags once and load its fields),
// then the passes that resolve references and repair (load_passes).
#include "dxf/reader.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "db/store.h"
#include "dxf/encoding.h"
#include "dxf/load_context.h"
#include "dxf/load_passes.h"
#include "dxf/section_loaders.h"

namespace brimlo::dxf {

namespace {

constexpr std::size_t kReadAheadFrom = std::size_t{4} << 20;

struct KnownSection {
  db::SectionKind kind;
  std::string_view name;
  bool (*load)(LoadContext&);
};

constexpr KnownSection kSections[] = {
    {db::SectionKind::kHeader, "HEADER", nullptr},  // loaded with its text repaired
    {db::SectionKind::kClasses, "CLASSES", skip_section}, {db::SectionKind::kTables, "TABLES", load_tables},
    {db::SectionKind::kBlocks, "BLOCKS", load_blocks},    {db::SectionKind::kEntities, "ENTITIES", load_entities},
    {db::SectionKind::kObjects, "OBJECTS", load_objects},
};

/// Reads the sections up to EOF; false with the cursor's fault set.
bool read_sections(LoadContext& ctx) {
  SpanCursor& cursor = ctx.cursor;
  db::Store& store = ctx.store;
  if (!cursor.start()) return false;
  // Objects take about 150 bytes of text in large drawings: the index is
  // sized once for them, while the threads reading ahead begin.
  store.reserve_handles(cursor.text().size() / 150);
  // Comments before the first section are kept as they stand.
  if (!cursor.prefix().empty()) store.filling().sections.push_back({db::SectionKind::kRaw, cursor.prefix()});
  bool seen[std::size(kSections)] = {};
  while (cursor.next_type() != "EOF") {
    if (!cursor.has_next()) return ctx.fail(Brim::eMissingEof, "");
    if (!cursor.advance()) return false;
    const ObjectSpan& section = cursor.current();
    if (section.type != "SECTION") {
      cursor.fail(Brim::eBadDxfStructure, cursor.line(), "expected SECTION, found " + std::string(section.type));
      return false;
    }
    if (section.tags.empty() || section.tags.front().code != 2) {
      cursor.fail(Brim::eBadDxfStructure, cursor.line(), "a section without a name");
      return false;
    }
    std::string_view name = section.tags.front().value;
    auto known = std::find_if(std::begin(kSections), std::end(kSections), [&](auto& k) { return k.name == name; });
    std::uint64_t start = section.offset;
    std::string_view text;
    bool ok = false;
    db::SectionKind kind = db::SectionKind::kRaw;
    if (known != std::end(kSections)) {
      if (std::exchange(seen[known - std::begin(kSections)], true)) {
        cursor.fail(Brim::eBadDxfStructure, cursor.line(), "a second " + std::string(name) + " section");
        return false;
      }
      kind = known->kind;
      // Blocks find their records in the tables read before them; R12 drawings have none to find.
      bool blocks_seen = seen[static_cast<int>(db::SectionKind::kBlocks)];
      if (kind == db::SectionKind::kTables && blocks_seen && ctx.generation != legacy::Generation::kR12) {
        cursor.fail(Brim::eBadDxfStructure, cursor.line(), "the TABLES section follows the BLOCKS section");
        return false;
      }
      ok = known->load ? known->load(ctx) : load_header(ctx, text);
    } else {
      ok = skip_section(ctx);
    }
    if (!ok) return false;
    // The pair after the section (EOF, or the next SECTION) is not part of it.
    if (text.empty()) text = cursor.text().substr(start, cursor.next_offset() - start);
    store.filling().sections.push_back({kind, text});
  }
  return true;
}

}  // namespace

std::string release_of(std::string_view text) {
  std::string release, codepage;
  header_release_and_codepage(text, release, codepage);
  return release;
}

ReadResult parse(io::FileText file, db::Store& store, const EntityFilter* filter) {
  ReadResult result;
  std::string_view bytes = file.view();
  if (bytes.empty()) {
    result.status = Brim::eNotADrawing;
    result.detail = "the file is empty";
    return result;
  }
  if (Brim::ErrorStatus s = sniff(bytes.substr(0, 64)); s != Brim::eOk) {
    result.status = s;
    result.detail = "release " + std::string(bytes.substr(0, 6));
    return result;
  }
  // Reading the file looked for a NUL already, while the bytes were in cache.
  std::size_t nul = file.first_nul() ? *file.first_nul() : bytes.find('\0');
  if (nul != std::string_view::npos) {
    result.status = Brim::eNulCharacter;
    result.line = 1 + std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(nul), '\n');
    return result;
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) file.drop_front(3);
  // Text of a current release is UTF-8 as it stands, and is not copied.
  bool converted_text = text_to_utf8(file);
  std::string_view text = store.take_text(std::move(file));
  std::string_view first_line = text.substr(0, text.find('\n'));
  store.filling().style.crlf = !first_line.empty() && first_line.back() == '\r';
  store.filling().style.padded = !first_line.empty() && first_line.front() == ' ';

  // Past a few megabytes a thread reading the tags ahead pays for itself.
  SpanCursor cursor(text, store.contents().style, text.size() >= kReadAheadFrom);
  LoadContext ctx(store, cursor, filter);
  // As many as there may be objects: pages it leaves untouched cost nothing.
  ctx.loose.reserve(text.size() / 150);
  if (read_sections(ctx) && cursor.next_type() == "EOF") run_load_passes(ctx);
  const Fault& fault = cursor.fault();
  result.status = fault.status;
  result.line = fault.line;
  result.detail = fault.detail;
  if (result.status == Brim::eOk) {
    result.repairs = ctx.repairs.lines();
    result.repairs.insert(result.repairs.end(), ctx.notes.begin(), ctx.notes.end());
  }
  // Converted text would be converted again: only unconverted text reads back the same.
  store.loaded(result.status == Brim::eOk && !converted_text && result.repairs.empty());
  return result;
}

}  // namespace brimlo::dxf
