// string_table_parser.cpp - STRINGTABLE blocks: one "number text" line per entry.
#include "resources/block_parsers.h"

namespace brimlo::res {

bool parse_string_table(ParseContext& context, const SourceLine& opener, ResourceTable& table) {
  if (!FieldReader(opener, context).end()) return false;
  for (;;) {
    const SourceLine* line = nullptr;
    if (!context.next_in_block(opener, "STRINGTABLE", line)) return false;
    if (!line) return true;
    FieldReader fields(*line, context, 0);
    unsigned id = 0;
    std::wstring text;
    if (!fields.number("the number of a string", kMinId, kMaxId, id)) return false;
    if (!fields.text("the text of string " + std::to_string(id), text)) return false;
    // Further strings on the line continue the text, for long entries.
    while (!fields.at_end()) {
      std::wstring more;
      if (!fields.text("a continuation of string " + std::to_string(id), more)) return false;
      text += more;
    }
    if (!context.define("string", id, line->number)) return false;
    table.add_string(id, std::move(text));
  }
}

}  // namespace brimlo::res
