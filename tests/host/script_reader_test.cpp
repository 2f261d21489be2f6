// The script reader: literals, lists, escapes, comments and quote, and the errors of bad input.
#include <gtest/gtest.h>

#include <random>

#include "script/printer.h"
#include "script/reader.h"
#include "support/text.h"

namespace {

using brimlo::script::print_form;
using brimlo::script::read_expressions;
using brimlo::script::ReadOutcome;
using brimlo::script::Value;

// The values read, each in print form, separated by " | ".
std::wstring shown(const ReadOutcome& read) {
  std::wstring out;
  // The separator goes in only once something is there, so input with no expressions gives an
  // empty string, as the last two cases expect.
  for (const Value& value : read.values) out += (out.empty() ? L"" : L" | ") + print_form(value);
  return out;
}

// Text that only begins like a number is a symbol: 1+, 1e and 1.2.3 are kept whole. Symbols come
// out in upper case, beyond ASCII too, and () reads as nil. Each quote wraps the next expression,
// so ''a gives (QUOTE (QUOTE A)). A real too small to hold, 1e-999, becomes 0.0, while one too
// large is an error.
TEST(ScriptReader, ReadsEveryKindOfExpression) {
  const struct {
    const wchar_t* text;
    const wchar_t* values;
  } cases[] = {
      {L"42 -7 +5 007", L"42 | -7 | 5 | 7"},
      {L"2147483647 -2147483648", L"2147483647 | -2147483648"},
      {L"1.5 .5 2. 1e3 -1.5e-2 +2.5E+1", L"1.5 | 0.5 | 2.0 | 1000.0 | -0.015 | 25.0"},
      {L"1e-999", L"0.0"},
      {L"\"a b\" \"\"", L"\"a b\" | \"\""},
      {L"abc Foo-Bar 1+ - . 1e 1.2.3 W\u00e4nde", L"ABC | FOO-BAR | 1+ | - | . | 1E | 1.2.3 | W\u00c4NDE"},
      {L"nil NIL t T ()", L"nil | nil | T | T | nil"},
      {L"(a (b \"c\" (1.5)) nil)", L"(A (B \"c\" (1.5)) nil)"},
      {L"'x '(1 2) ''a ' y", L"(QUOTE X) | (QUOTE (1 2)) | (QUOTE (QUOTE A)) | (QUOTE Y)"},
      {L"(a 'b)", L"(A (QUOTE B))"},
      {L"1 ; two\n3", L"1 | 3"},
      {L"(a ; ) not closing\n b)", L"(A B)"},
      {L"\"a;b\" ; \"c\"", L"\"a;b\""},
      {L"(setq a 1)(princ a)", L"(SETQ A 1) | (PRINC A)"},
      {L"\"a\"b(c)d", L"\"a\" | B | (C) | D"},
      {L"", L""},
      {L"  \t\n ; only a comment", L""},
  };
  for (const auto& c : cases) {
    ReadOutcome read = read_expressions(c.text);
    ASSERT_TRUE(read.ok) << brimlo::text::narrow(c.text) << ": " << brimlo::text::narrow(read.error);
    EXPECT_EQ(shown(read), c.values) << brimlo::text::narrow(c.text);
  }
}

// An octal escape takes at most three digits. In \0101 the escape is \010, a backspace, and the
// last 1 is an ordinary character; \101 is 65, the letter A, and \777 is 511. A line break inside
// the quotes is kept as it is.
TEST(ScriptReader, DecodesStringEscapes) {
  const struct {
    const wchar_t* text;
    std::wstring decoded;
  } cases[] = {
      {LR"("q\"b\\n")", L"q\"b\\n"},
      {LR"("\n\r\t\e")", L"\n\r\t\x1b"},
      {LR"("\101\7\0101\777")", std::wstring(L"A\a\b"
                                             L"1") +
                                    wchar_t(0777)},
      {L"\"two\nlines\"", L"two\nlines"},
  };
  for (const auto& c : cases) {
    ReadOutcome read = read_expressions(c.text);
    ASSERT_TRUE(read.ok) << brimlo::text::narrow(c.text) << ": " << brimlo::text::narrow(read.error);
    // Must stop the test when it fails, because the next line indexes the first value.
    ASSERT_EQ(read.values.size(), 1u);
    EXPECT_EQ(read.values[0], Value::string(c.decoded)) << brimlo::text::narrow(c.text);
  }
}

TEST(ScriptReader, RejectsBadInputWithItsReason) {
  // One level more than AcceptsNestingUpToTheLimit allows. The parentheses balance, so depth is
  // the only thing wrong with the text.
  const std::wstring deep_list = std::wstring(1001, L'(') + std::wstring(1001, L')');
  // Quotes count against the same limit as lists, though no parenthesis is open.
  const std::wstring deep_quote = std::wstring(1001, L'\'') + L"x";
  const struct {
    // A std::wstring and not a pointer, so that the two NUL cases can give their length. Built
    // from a plain pointer, the text would end at the NUL and the reader would never see it.
    std::wstring text;
    const wchar_t* error;
  } cases[] = {
      {L"(a b", L"malformed list on input"},
      {L"(a (b)", L"malformed list on input"},
      {L"('a", L"malformed list on input"},
      {L"a)", L"extra right paren on input"},
      {L")", L"extra right paren on input"},
      {L"(a))", L"extra right paren on input"},
      {L"\"abc", L"malformed string on input"},
      {L"\"abc\\", L"malformed string on input"},
      {L"(a \"b)", L"malformed string on input"},
      {L"\"a\\qb\"", L"bad escape in string: \\q"},
      {L"\"\\x41\"", L"bad escape in string: \\x"},
      {L"\"\\0\"", L"bad escape in string: \\0 (NUL is not allowed)"},
      {std::wstring(L"a\0b", 3), L"invalid character on input: NUL"},
      {std::wstring(L"\"a\0b\"", 5), L"invalid character on input: NUL"},
      {L"99999999999", L"number out of range: 99999999999"},
      {L"2147483648", L"number out of range: 2147483648"},
      {L"(x -2147483649)", L"number out of range: -2147483649"},
      {L"1e999", L"number out of range: 1e999"},
      {L"-1.5e400", L"number out of range: -1.5e400"},
      {L"'", L"missing expression after quote on input"},
      {L"(')", L"missing expression after quote on input"},
      {deep_list, L"nesting too deep on input"},
      {deep_quote, L"nesting too deep on input"},
  };
  for (const auto& c : cases) {
    ReadOutcome read = read_expressions(c.text);
    EXPECT_FALSE(read.ok) << brimlo::text::narrow(c.text);
    EXPECT_EQ(read.error, c.error) << brimlo::text::narrow(c.text);
  }
}

TEST(ScriptReader, AcceptsNestingUpToTheLimit) {
  ReadOutcome read = read_expressions(std::wstring(1000, L'(') + L"x" + std::wstring(1000, L')'));
  ASSERT_TRUE(read.ok) << brimlo::text::narrow(read.error);
  // Points into read.values, so read must stay alive and unchanged while the loop goes down. at()
  // throws if nothing was read.
  const Value* inner = &read.values.at(0);
  // Takes 999 steps from the outermost of 1000 lists, which ends at the innermost one, the list
  // that holds X.
  for (int depth = 1; depth < 1000; ++depth) {
    ASSERT_EQ(inner->items().size(), 1u) << depth;
    inner = &inner->items()[0];
  }
  EXPECT_EQ(*inner, Value::list({Value::symbol(L"X")}));
}

// Random text, including NUL, surrogates and values beyond Unicode, either reads or
// gives a reason; what reads prints back to text that reads to the same values.
TEST(ScriptReader, SurvivesGarbageAndReadsBackWhatItPrints) {
  // Mostly characters with a meaning to the reader, so that random text often comes close to valid
  // input. The last two are a surrogate and the first value past Unicode; 0x110000 needs a wchar_t
  // wider than 16 bits for this to compile.
  const wchar_t alphabet[] = {L'(', L')', L'"', L'\\', L'\'', L';',  L' ',    L'\n',   L'0', L'7',   L'9',    L'-',
                              L'+', L'a', L'Z', L'n',  L't',  L'\0', L'\x1b', L'\x7f', 0xFF, 0xD800, 0x110000};
  // A fixed seed makes a failing round repeatable. Adding, removing or reordering calls of
  // random() changes all the text that follows.
  std::mt19937 random(20240611);
  int read_ok = 0;
  for (int round = 0; round < 5000; ++round) {
    std::wstring text;
    std::size_t length = random() % 40;
    for (std::size_t i = 0; i < length; ++i)
      text += (random() % 8 == 0) ? static_cast<wchar_t>(random()) : alphabet[random() % std::size(alphabet)];
    ReadOutcome read = read_expressions(text);
    // Fails both when a good read leaves an error text and when a failed one gives no reason.
    EXPECT_NE(read.ok, !read.error.empty());
    if (!read.ok) continue;
    ++read_ok;
    std::wstring printed;
    // The space keeps neighbours apart: without it the values 1 and 2 would print as 12 and read
    // back as one number.
    for (const Value& value : read.values) printed += print_form(value) + L" ";
    ReadOutcome again = read_expressions(printed);
    ASSERT_TRUE(again.ok) << brimlo::text::narrow(again.error);
    EXPECT_EQ(again.values, read.values);
  }
  // Keeps the test from passing emptily: if nearly every text were refused, the checks after the
  // continue would hardly run.
  EXPECT_GT(read_ok, 100);
}

}  // namespace
