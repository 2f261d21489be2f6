// escapes.h - the backslash escapes of script strings, one table for the reader and the printer.
#pragma once

namespace brimlo::script {

/// A character written in a string as a backslash and a letter.
struct Escape {
  wchar_t character;
  wchar_t letter;
};

inline constexpr Escape kEscapes[] = {
    {L'"', L'"'}, {L'\\', L'\\'}, {L'\n', L'n'}, {L'\r', L'r'}, {L'\t', L't'}, {L'\x1b', L'e'},
};

/// The letter that escapes a character; NUL when it has none.
constexpr wchar_t escape_letter(wchar_t character) {
  for (const Escape& escape : kEscapes)
    if (escape.character == character) return escape.letter;
  return L'\0';
}

/// The character an escape letter stands for; NUL when the letter is none.
constexpr wchar_t escaped_character(wchar_t letter) {
  for (const Escape& escape : kEscapes)
    if (escape.letter == letter) return escape.character;
  return L'\0';
}

}  // namespace brimlo::script
