// parser.cpp - reading resource source text: the top-level statements.
#include "resources/parser.h"

#include <utility>
#include <vector>

#include "resources/block_parsers.h"

namespace brimlo::res {

namespace {

using BlockParser = bool (*)(ParseContext&, const SourceLine&, ResourceTable&);

// Turns resource source text into a ResourceTable by tokenizing all of it and then handing each
// top-level statement to the parser its keyword selects. Block parsers pull their lines from the
// same ParseContext, so the loop goes on with whatever line they left next. The first error ends
// the run.
struct Block {
  std::string_view keyword;
  BlockParser parse;
};

// Keep the keywords in step with kBlockKeywords, by which next_in_block notices a new statement
// inside an unclosed block.
constexpr Block kBlocks[] = {
    {"STRINGTABLE", parse_string_table},
    {"DIALOG", parse_dialog},
    {"MENU", parse_menu},
    {"ICON", parse_icon},
};

}  // namespace

bool parse(std::string_view text, ResourceTable& table, std::string& error) {
  std::vector<SourceLine> lines;
  if (!tokenize(text, lines, error)) return false;
  ParseContext context(lines, error);
  ResourceTable parsed;
  while (const SourceLine* line = context.next_line()) {
    const Token& first = line->tokens.front();
    const Block* block = nullptr;
    for (const auto& b : kBlocks) {
      if (!first.quoted && first.word == b.keyword) block = &b;
    }
    if (!block) {
      if (!first.quoted && first.word == "END") return context.fail(line->number, "END without a block to close");
      if (first.quoted) return context.fail(line->number, "expected a resource keyword, found " + describe(first));
      return context.fail(line->number, "unknown keyword " + describe(first));
    }
    if (!block->parse(context, *line, parsed)) return false;
  }
  // Block parsers fill the local table, so an error halfway never shows in the caller's.
  table = std::move(parsed);
  error.clear();
  return true;
}

}  // namespace brimlo::res
