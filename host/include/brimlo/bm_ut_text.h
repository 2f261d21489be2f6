// bm_ut_text.h - text services for modules: wildcard matching, natural order
// of layer names and the fold under which names compare ignoring case.
#pragma once

#include <cstddef>
#include <string>

#include "brimlo/resbuf.h"

/// RTNORM when the whole string matches the pattern, else RTERROR (also for a
/// null argument). Pattern syntax:
///   #  any digit (0-9)              @  any letter
///   .  any character that is neither a letter nor a digit
///   *  any sequence, also empty     ?  any one character
///   [...]   one of the enclosed characters, a-z a range (ends in either order)
///   [~...]  one character not enclosed
///   `  reads the next character literally (a trailing ` is a literal `)
///   ,  separates alternatives; the string matches when any alternative does
///   ~  as the first character of an alternative negates that alternative
/// A `[` without a closing `]` is a literal `[`. "[]" matches nothing and
/// "[~]" any one character. With ignoreCase both sides are compared folded.
int bmutWcMatchEx(const wchar_t* string, const wchar_t* pattern, bool ignoreCase);

/// Negative, 0 or positive: natural order ignoring case. Runs of digits
/// compare by value (L2 before L10), other characters by their upper-case
/// fold. Names equal that way are ordered by fewer leading zeros first, then
/// by plain code points, so only identical names compare equal. A null name
/// sorts first.
int bmedLayerNameCompareNatural(const wchar_t* a, const wchar_t* b);

/// The name folded as the host compares names ignoring case (Unicode simple
/// case folding): two names are equal ignoring case exactly when their folds
/// are equal, so the fold keys an index of names. A null name folds to "".
std::wstring bmutFoldName(const wchar_t* name);
/// The same fold of one character, for hashing names without copying them.
wchar_t bmutFoldChar(wchar_t c);
/// bmutFoldChar of each of length characters of text, into folded (room for
/// length): one call for a whole name, for hashing tens of thousands.
void bmutFoldChars(const wchar_t* text, std::size_t length, wchar_t* folded);
