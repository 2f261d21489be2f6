// case_folding_table.h - the generated table of Unicode simple case folding
// (case_folding_table.cpp, written by case_folding.py).
#pragma once

#include <cstddef>

namespace brimlo::text {

struct FoldPair {
  char32_t from;
  char32_t to;
};

/// Sorted by from: every character whose folding representative is another one.
extern const FoldPair kFoldPairs[];
extern const std::size_t kFoldPairCount;

}  // namespace brimlo::text
