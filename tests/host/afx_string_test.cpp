// CString: clamped arguments, search, editing, buffers, formatting, comparison and loading.
#include "brimlo/afx_string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "brimlo/afx_module.h"
#include "modules/instance.h"
#include "resources/resource_table.h"

namespace {

// Compares strings with literals, or with a std::wstring model that receives the same edit. Most
// tests are tables whose rows hold the arguments and the expected text, with out-of-range values
// beside ordinary ones. The loading tests build string tables in memory, hand them out as module
// handles and search them through the library chain. Results pass through this helper, which
// copies by length, so a null character inside the text is kept and compared.
std::wstring str(const CString& s) { return std::wstring(s.GetString(), static_cast<std::size_t>(s.GetLength())); }

TEST(AfxString, ConstructionAndAssignment) {
  EXPECT_EQ(str(CString(static_cast<LPCWSTR>(nullptr))), L"");
  EXPECT_EQ(str(CString(L"abcdef", 3)), L"abc");
  // With an explicit length the null character is part of the text; a negative length, as in the
  // next line, gives an empty string.
  EXPECT_EQ(str(CString(L"a\0b", 3)), std::wstring(L"a\0b", 3));
  EXPECT_EQ(str(CString(L"abc", -1)), L"");
  EXPECT_EQ(str(CString(L'x', 3)), L"xxx");
  EXPECT_EQ(str(CString(L'x', -2)), L"");

  CString a(L"moved");
  CString b(std::move(a));
  // A moved-from string must be empty, not merely valid, and it can be assigned again.
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(str(b), L"moved");
  a = std::move(b);
  EXPECT_TRUE(b.IsEmpty());
  b = L'c';
  EXPECT_EQ(str(b), L"c");
  b = static_cast<LPCWSTR>(nullptr);
  EXPECT_TRUE(b.IsEmpty());

  CString self(L"abcdef");
  // The source lies in the buffer being replaced, so the text has to be copied before that buffer
  // is overwritten or released.
  self = self.GetString() + 2;  // a pointer into the string itself
  EXPECT_EQ(str(self), L"cdef");
}

// Seven characters fit in place and longer texts go to the heap: every edit
// that crosses that limit either way keeps the text and its terminator, as a
// library wide string does.
TEST(AfxString, EditsAcrossTheInPlaceLimitKeepTheText) {
  using Edit = void (*)(CString&, std::wstring&);
  // Each edit does the same to the string and to its model. Edits that should leave the text as it
  // was do not touch the model.
  const struct {
    const char* name;
    Edit edit;
  } edits[] = {
      {"append a character", [](CString& s, std::wstring& m) { s += L'x', m += L'x'; }},
      {"append a text", [](CString& s, std::wstring& m) { s += L"12345", m += L"12345"; }},
      {"append itself", [](CString& s, std::wstring& m) { s += s, m += m; }},
      {"append its own tail",
       [](CString& s, std::wstring& m) {
         // The argument points into the string that grows. For "abcab" the tail from index 2 is
         // "cab", and the result "abcabcab" has eight characters, so the text moves to the heap
         // while it is being read.
         s += s.GetString() + s.GetLength() / 2;
         m += m.substr(m.size() / 2);
       }},
      {"insert in the middle",
       [](CString& s, std::wstring& m) {
         s.Insert(s.GetLength() / 2, L"<ins>");
         m.insert(m.size() / 2, L"<ins>");
       }},
      {"insert itself",
       [](CString& s, std::wstring& m) {
         s.Insert(1, s.GetString());
         // CString clamps the index, but std::wstring throws for an index past the end, so the
         // model needs the min for the empty start text.
         m.insert(std::min<std::size_t>(1, m.size()), std::wstring(m));
       }},
      {"delete from the front",
       [](CString& s, std::wstring& m) {
         // Shorter texts lose what they have; erase in the model clamps the count the same way.
         s.Delete(0, 3);
         m.erase(0, 3);
       }},
      {"replace growing",
       [](CString& s, std::wstring& m) {
         s.Replace(L"a", L"AAA");
         // The search resumes after the three inserted letters. Starting at the same place would
         // find the new A again only if case were ignored, but skipping keeps the model a single
         // pass over the old text.
         for (std::size_t at = m.find(L'a'); at != std::wstring::npos; at = m.find(L'a', at + 3)) m.replace(at, 1, L"AAA");
       }},
      {"replace shrinking",
       [](CString& s, std::wstring& m) {
         s.Replace(L"ab", L"");
         // After erasing, the following text has moved down to this index, so the search goes on
         // from the same place.
         for (std::size_t at = m.find(L"ab"); at != std::wstring::npos; at = m.find(L"ab", at)) m.erase(at, 2);
       }},
      {"remove a character",
       [](CString& s, std::wstring& m) {
         s.Remove(L'b');
         std::erase(m, L'b');
       }},
      {"trim",
       [](CString& s, std::wstring&) {
         // None of the start texts has white space at its ends, so trimming must give back exactly
         // the text before padding.
         s = L"  " + s + L"   ";
         s.Trim();
       }},
      {"upper and reverse",
       [](CString& s, std::wstring& m) {
         s.MakeUpper().MakeReverse();
         for (wchar_t& c : m) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
         std::reverse(m.begin(), m.end());
       }},
      {"assign its own tail",
       [](CString& s, std::wstring& m) {
         s = s.GetString() + s.GetLength() / 3;
         m = m.substr(m.size() / 3);
       }},
      {"empty, then refill",
       [](CString& s, std::wstring&) {
         // The copy has to keep its text while the string it came from is emptied.
         const CString kept = s;
         s.Empty();
         s += kept;
       }},
      {"buffer set to nine",
       [](CString& s, std::wstring& m) {
         // The buffer has room for nine characters and the terminator that wcscpy writes;
         // ReleaseBuffer then takes the length from that terminator.
         std::wcscpy(s.GetBufferSetLength(9), L"123456789");
         s.ReleaseBuffer();
         m = L"123456789";
       }},
      {"buffer cut to two",
       [](CString& s, std::wstring& m) {
         s.GetBuffer();
         // The start texts "" and "a" are shorter than two and the model leaves them whole, so
         // this call must not lengthen them.
         s.ReleaseBufferSetLength(2);
         m = m.substr(0, 2);
       }},
      {"format",
       [](CString& s, std::wstring& m) {
         // The old text is an argument of its own replacement, so it must stay readable until the
         // result is complete.
         s.Format(L"%s|%d", s.GetString(), 42);
         m += L"|42";
       }},
      {"copy, then change the copy",
       [](CString& s, std::wstring&) {
         CString copy = s;
         // Appending and then writing one character are two ways to change a copy; neither may
         // reach s.
         copy += L"changed";
         copy.SetAt(0, L'#');
       }},
      {"move out and back",
       [](CString& s, std::wstring&) {
         CString moved(std::move(s));
         // The string must be empty in between, otherwise moving back would prove nothing.
         EXPECT_TRUE(s.IsEmpty());
         s = std::move(moved);
       }},
  };
  // The lengths are 0, 1, 5, 6, 7, 8 and 20: both sides of the seven-character limit, and the
  // limit itself.
  for (const wchar_t* start : {L"", L"a", L"abcab", L"abcdef", L"abcdefa", L"abcdefab", L"abcdefghijklmnopabab"}) {
    for (const auto& e : edits) {
      CString s(start);
      std::wstring model(start);
      e.edit(s, model);
      EXPECT_EQ(str(s), model) << e.name << " on \"" << CString(start).GetLength() << " characters\"";
      // Comparing by length would miss a lost terminator, so it is checked on its own.
      EXPECT_EQ(s.GetString()[s.GetLength()], L'\0') << e.name;
      // Twice over: each later edit starts from what the first one left.
      e.edit(s, model);
      EXPECT_EQ(str(s), model) << e.name << " twice";
      // A copy shares a long text until one of them writes: the edit must
      // change neither the copy it started from nor one made from it.
      const CString original(start);
      CString edited = original;
      CString assigned;
      // With this, three strings start from one text, made by copy construction and by assignment;
      // the edit below may change only one of them.
      assigned = edited;
      std::wstring edited_model(start);
      e.edit(edited, edited_model);
      EXPECT_EQ(str(edited), edited_model) << e.name << " on a shared text";
      EXPECT_EQ(str(original), start) << e.name << " changed the text it was copied from";
      EXPECT_EQ(str(assigned), start) << e.name << " changed a text assigned from it";
    }
  }
}

TEST(AfxString, LeftRightMidClampTheirArguments) {
  const CString s(L"abcdef");
  // Out-of-range arguments are clamped, not rejected. A negative start becomes 0 with the count
  // unchanged, so Mid(-2, 3) gives "abc"; Mid(4, 99) gives the two characters that are left, "ef".
  const struct {
    char op;  // 'L' Left(a), 'R' Right(a), 'm' Mid(a), 'M' Mid(a, b)
    int a;
    int b;
    const wchar_t* expected;
  } cases[] = {
      {'L', 2, 0, L"ab"},
      {'L', 0, 0, L""},
      {'L', -3, 0, L""},
      {'L', 6, 0, L"abcdef"},
      {'L', 99, 0, L"abcdef"},
      {'R', 2, 0, L"ef"},
      {'R', -1, 0, L""},
      {'R', 99, 0, L"abcdef"},
      {'m', 2, 0, L"cdef"},
      {'m', -4, 0, L"abcdef"},
      {'m', 6, 0, L""},
      {'m', 99, 0, L""},
      {'M', 1, 3, L"bcd"},
      {'M', 4, 99, L"ef"},
      {'M', -2, 3, L"abc"},
      {'M', 2, -1, L""},
      {'M', 6, 1, L""},
      {'M', 10, 5, L""},
      {'M', 0, 0x7fffffff, L"abcdef"},
  };
  for (const auto& c : cases) {
    const CString got = c.op == 'L'   ? s.Left(c.a)
                        : c.op == 'R' ? s.Right(c.a)
                        : c.op == 'm' ? s.Mid(c.a)
                                      : s.Mid(c.a, c.b);
    EXPECT_EQ(str(got), c.expected) << c.op << "(" << c.a << ", " << c.b << ")";
  }
}

TEST(AfxString, FindFromStartPositions) {
  const CString s(L"abcabc");
  // Results count from the start of the text, not from the start position: "b" from 2 is found at
  // 4. A negative start finds nothing, unlike in Mid. An empty needle is found at the start
  // position up to the length, 6, but not at 7.
  const struct {
    const wchar_t* needle;  // one character is searched as a character too
    int start;
    int expected;
  } cases[] = {
      {L"b", 0, 1},  {L"b", 1, 1},   {L"b", 2, 4},    {L"b", 5, -1}, {L"b", 6, -1}, {L"b", -1, -1}, {L"z", 0, -1},
      {L"ca", 0, 2}, {L"abc", 1, 3}, {L"abc", 4, -1}, {L"", 0, 0},   {L"", 6, 6},   {L"", 7, -1},   {L"bc", -1, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(s.Find(c.needle, c.start), c.expected) << c.needle << " from " << c.start;
    // One-character needles also go through the character overload, which must agree with the text
    // overload.
    if (std::wcslen(c.needle) == 1) {
      EXPECT_EQ(s.Find(c.needle[0], c.start), c.expected) << "character " << c.needle;
    }
  }
  // A null needle is not found, whereas an empty one is found at the start position.
  EXPECT_EQ(s.Find(static_cast<LPCWSTR>(nullptr)), -1);
  EXPECT_EQ(s.ReverseFind(L'a'), 3);
  EXPECT_EQ(s.ReverseFind(L'z'), -1);
  // The result is the first place in the text that holds a character of the set; the order within
  // the set does not matter.
  EXPECT_EQ(s.FindOneOf(L"zc"), 2);
  EXPECT_EQ(s.FindOneOf(L"xyz"), -1);
  EXPECT_EQ(s.FindOneOf(L""), -1);
}

TEST(AfxString, ReplaceAndRemoveCount) {
  // Matches do not overlap and inserted text is not searched again: in "aaa" the first "aa"
  // becomes "aaaa" and the last a stays, which makes five letters and a count of 1. An empty
  // search text changes nothing, and a null replacement deletes.
  const struct {
    const wchar_t* text;
    const wchar_t* from;
    const wchar_t* to;
    const wchar_t* expected;
    int count;
  } cases[] = {
      {L"a-b-c", L"-", L"+", L"a+b+c", 2},
      {L"aaaa", L"aa", L"b", L"bb", 2},
      {L"aaa", L"aa", L"aaaa", L"aaaaa", 1},
      {L"abc", L"x", L"y", L"abc", 0},
      {L"abc", L"", L"y", L"abc", 0},
      {L"abcb", L"b", nullptr, L"ac", 2},
      {L"L1_WALL", L"_WALL", L"-W", L"L1-W", 1},
  };
  for (const auto& c : cases) {
    CString s(c.text);
    EXPECT_EQ(s.Replace(c.from, c.to), c.count) << c.text;
    EXPECT_EQ(str(s), c.expected) << c.text;
  }

  CString chars(L"a.b.c");
  EXPECT_EQ(chars.Replace(L'.', L'/'), 2);
  EXPECT_EQ(str(chars), L"a/b/c");
  // Replacing a character by itself counts as no replacement, although the text contains it.
  EXPECT_EQ(chars.Replace(L'/', L'/'), 0);
  EXPECT_EQ(chars.Remove(L'/'), 2);
  EXPECT_EQ(str(chars), L"abc");
  EXPECT_EQ(chars.Remove(L'x'), 0);
}

TEST(AfxString, InsertAndDeleteClampIndexes) {
  // Insert moves its index into the text: -5 means the front and 99 the end. Delete(-1, 2) starts
  // at 0 and leaves "c"; a negative count or a start at or past the end deletes nothing.
  const struct {
    char op;  // 'i' Insert(a, text), 'c' Insert(a, text[0]), 'd' Delete(a, b)
    int a;
    int b;
    const wchar_t* text;
    const wchar_t* expected;
  } cases[] = {
      {'i', 1, 0, L"XY", L"aXYbc"}, {'i', -5, 0, L"X", L"Xabc"},  {'i', 99, 0, L"X", L"abcX"},
      {'c', 3, 0, L"X", L"abcX"},   {'d', 1, 1, nullptr, L"ac"},  {'d', 1, 99, nullptr, L"a"},
      {'d', -1, 2, nullptr, L"c"},  {'d', 3, 1, nullptr, L"abc"}, {'d', 1, -1, nullptr, L"abc"},
      {'d', 9, 1, nullptr, L"abc"},
  };
  for (const auto& c : cases) {
    CString s(L"abc");
    const int length = c.op == 'i'   ? s.Insert(c.a, c.text)
                       : c.op == 'c' ? s.Insert(c.a, c.text[0])
                                     : s.Delete(c.a, c.b);
    EXPECT_EQ(str(s), c.expected) << c.op << c.a;
    // Insert and Delete both return the new length, also when nothing changed.
    EXPECT_EQ(length, s.GetLength());
  }
}

TEST(AfxString, TrimWhiteSpaceACharacterOrASet) {
  // Only the ends are trimmed: the blank inside "a b" and the = inside "a=b" stay.
  const struct {
    const wchar_t* text;
    char side;             // 'B' both, 'L' left, 'R' right
    const wchar_t* chars;  // null: white space; one character: Trim(ch)
    const wchar_t* expected;
  } cases[] = {
      {L" \t a b \r\n", 'B', nullptr, L"a b"},
      {L" \t a b \r\n", 'L', nullptr, L"a b \r\n"},
      {L" \t a b \r\n", 'R', nullptr, L" \t a b"},
      {L"   ", 'B', nullptr, L""},
      {L"xxaxx", 'B', L"x", L"a"},
      {L"xxaxx", 'L', L"x", L"axx"},
      {L"xxaxx", 'R', L"x", L"xxa"},
      {L"-=a=b-=", 'B', L"=-", L"a=b"},
      {L"-=a=b-=", 'R', L"=-", L"-=a=b"},
      {L"abc", 'B', L"", L"abc"},
  };
  for (const auto& c : cases) {
    CString s(c.text);
    // The form of chars selects the overload: null calls the one without arguments, one character
    // the character overload, other lengths the set overload. The empty set therefore goes to the
    // set overload and trims nothing.
    if (!c.chars) {
      c.side == 'B' ? s.Trim() : c.side == 'L' ? s.TrimLeft() : s.TrimRight();
    } else if (std::wcslen(c.chars) == 1) {
      c.side == 'B' ? s.Trim(c.chars[0]) : c.side == 'L' ? s.TrimLeft(c.chars[0]) : s.TrimRight(c.chars[0]);
    } else {
      c.side == 'B' ? s.Trim(c.chars) : c.side == 'L' ? s.TrimLeft(c.chars) : s.TrimRight(c.chars);
    }
    EXPECT_EQ(str(s), c.expected) << c.text << " " << c.side;
  }
}

TEST(AfxString, SpansAndTokens) {
  const CString s(L"12ab34");
  // Both span functions return a leading part only; the digits 34 after the letters are not
  // collected.
  EXPECT_EQ(str(s.SpanIncluding(L"0123456789")), L"12");
  EXPECT_EQ(str(s.SpanIncluding(L"xyz")), L"");
  EXPECT_EQ(str(s.SpanIncluding(L"")), L"");
  EXPECT_EQ(str(s.SpanExcluding(L"ba")), L"12");
  EXPECT_EQ(str(s.SpanExcluding(L"xyz")), L"12ab34");
  EXPECT_EQ(str(s.SpanExcluding(L"")), L"12ab34");

  // Separators at the front, in a row and at the end yield no empty tokens, so this text has just
  // the three tokens a, bc and d.
  const CString line(L",,a,bc;;d;");
  std::wstring tokens;
  int start = 0;
  // Tokenize moves start past each token and sets it to -1 when none is left, so start ends the
  // loop and not an empty token.
  for (CString token = line.Tokenize(L",;", start); start != -1; token = line.Tokenize(L",;", start)) {
    tokens += str(token) + L"|";
  }
  EXPECT_EQ(tokens, L"a|bc|d|");

  start = 0;
  EXPECT_TRUE(CString(L",;,").Tokenize(L",;", start).IsEmpty());
  EXPECT_EQ(start, -1);
  // Without separators the rest of the text from index 2 is one token, and start does not move.
  start = 2;
  EXPECT_EQ(str(line.Tokenize(L"", start)), L"a,bc;;d;");
  EXPECT_EQ(start, 2);
  // A finished scan can be called again: it gives an empty token and stays at -1.
  start = -1;
  EXPECT_TRUE(line.Tokenize(L",", start).IsEmpty());
  EXPECT_EQ(start, -1);
}

TEST(AfxString, GetBufferAndReleaseBuffer) {
  CString s(L"abc");
  // Eleven characters is exactly the length of the text written below; the terminator has its own
  // place.
  wchar_t* buffer = s.GetBuffer(11);
  EXPECT_EQ(std::wstring(buffer), L"abc");  // the buffer holds the text
  std::wcscpy(buffer, L"longer text");
  s.ReleaseBuffer();
  EXPECT_EQ(str(s), L"longer text");

  buffer = s.GetBuffer(2);  // never smaller than the text
  // The text has eleven characters, so index 4 is writable although only two were asked for; the
  // length becomes 4 on release.
  buffer[4] = L'\0';
  s.ReleaseBuffer();
  EXPECT_EQ(str(s), L"long");

  buffer = s.GetBuffer(8);
  std::wcscpy(buffer, L"12345678");
  // An explicit length wins over the terminator, which stands at index 8.
  s.ReleaseBuffer(5);
  EXPECT_EQ(str(s), L"12345");

  buffer = s.GetBuffer(0);
  s.ReleaseBuffer(99);  // clamped to the buffer
  EXPECT_EQ(str(s), L"12345");

  // The text is cut to "123" first; with x written in front and the length cut to 2, "x2" remains.
  buffer = s.GetBufferSetLength(3);
  EXPECT_EQ(s.GetLength(), 3);
  buffer[0] = L'x';
  s.ReleaseBufferSetLength(2);
  EXPECT_EQ(str(s), L"x2");

  buffer = s.GetBuffer(4);
  buffer[0] = L'\0';
  // -1 means that the length is measured up to the terminator, which now stands at index 0.
  s.ReleaseBuffer(-1);
  EXPECT_TRUE(s.IsEmpty());
}

// Formats into a fresh string. The arguments go on by reference, so a CString reaches Format as an
// object, as a caller of %s would pass it.
template <class... Args>
std::wstring formatted(LPCWSTR format, const Args&... args) {
  CString s;
  s.Format(format, args...);
  return str(s);
}

TEST(AfxString, FormatWithWideStringsAndNumbers) {
  const CString name(L"W\u00e4nde");
  // The padding is counted in characters: the five of the name in a left-aligned field of 8 are
  // followed by three blanks. %*d takes its width, 4, from the arguments, which gives "  -5", and
  // %hs takes a narrow string.
  const struct {
    std::wstring got;
    const wchar_t* expected;
  } cases[] = {
      {formatted(L"%s: %d", name, 42), L"W\u00e4nde: 42"},
      {formatted(L"[%-8s|%5.2f]", name.GetString(), 3.14159), L"[W\u00e4nde   | 3.14]"},
      {formatted(L"%hs %c %x %u%%", "narrow", L'z', 255u, 7u), L"narrow z ff 7%"},
      {formatted(L"%*d|%.3s", 4, -5, L"abcdef"), L"  -5|abc"},
      {formatted(L"%ld %g %e", 123456789L, 0.5, 1500.0), L"123456789 0.5 1.500000e+03"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);

  CString s(L"ab");
  // Appending may move the text to a new buffer while the argument still refers to it, so the
  // argument must be read first.
  s.AppendFormat(L"%s", s);  // its own text as an argument
  EXPECT_EQ(str(s), L"abab");
  s.Format(L"<%s>", s);
  EXPECT_EQ(str(s), L"<abab>");
}

TEST(AfxString, ComparisonSigns) {
  // The results must be exactly -1, 0 or 1. The underscore rows fix the direction of case folding:
  // _ lies between A and a, so it comes after A when compared exactly but before it without case,
  // which holds only when letters fold to lower case.
  const struct {
    const wchar_t* a;
    const wchar_t* b;
    int compare;
    int compare_no_case;
    int collate;  // the tests run in the C locale: ordinal
    int collate_no_case;
  } cases[] = {
      {L"abc", L"abc", 0, 0, 0, 0},
      {L"abc", L"ABC", 1, 0, 1, 0},
      {L"a", L"B", 1, -1, 1, -1},
      {L"_", L"a", -1, -1, -1, -1},
      {L"_", L"A", 1, -1, 1, -1},
      {L"ab", L"abc", -1, -1, -1, -1},
      {L"W\u00e4nde", L"W\u00c4NDE", 1, 0, 1, 0},
      {L"\u03a3\u03a0\u038a\u03a4\u0399", L"\u03c3\u03c0\u03af\u03c4\u03b9", -1, 0, -1, 0},
      {L"\u212a", L"k", 1, 0, 1, 0},  // the Kelvin sign folds to a Basic Latin letter
      {L"", L"a", -1, -1, -1, -1},
  };
  for (const auto& c : cases) {
    const CString a(c.a);
    EXPECT_EQ(a.Compare(c.b), c.compare) << c.a << " " << c.b;
    EXPECT_EQ(a.CompareNoCase(c.b), c.compare_no_case) << c.a << " " << c.b;
    EXPECT_EQ(a.Collate(c.b), c.collate) << c.a << " " << c.b;
    EXPECT_EQ(a.CollateNoCase(c.b), c.collate_no_case) << c.a << " " << c.b;
    EXPECT_EQ(a < c.b, c.compare < 0);
    // The operands are swapped, so the sign is too: the literal is less than a when a compares
    // greater.
    EXPECT_EQ(c.b<a, c.compare> 0);
    EXPECT_EQ(a > CString(c.b), c.compare > 0);
    EXPECT_EQ(a == c.b, c.compare == 0);
    EXPECT_EQ(c.b != a, c.compare != 0);
  }
  // Equality looks past a null character inside the text; stopping there would make these two
  // equal.
  EXPECT_NE(CString(L"a\0b", 3), CString(L"a\0c", 3));
}

TEST(AfxString, ConcatenationCaseAndCharacters) {
  const CString a(L"ab");
  EXPECT_EQ(str(a + CString(L"cd")), L"abcd");
  EXPECT_EQ(str(a + L"cd"), L"abcd");
  EXPECT_EQ(str(L"cd" + a), L"cdab");
  EXPECT_EQ(str(a + L'!'), L"ab!");
  EXPECT_EQ(str(L'!' + a), L"!ab");
  CString s(a);
  // The right-hand side is the string being extended; its old text, "ab", must be added once.
  s += s;
  s += L"-";
  s += L'z';
  EXPECT_EQ(str(s), L"abab-z");
  EXPECT_EQ(str(a), L"ab");  // copies are independent

  s.SetAt(0, L'A');
  EXPECT_EQ(s.GetAt(0), L'A');
  EXPECT_EQ(s[5], L'z');
  // The case and reverse calls change s and return it, so each line continues from the previous
  // one.
  EXPECT_EQ(str(s.MakeUpper()), L"ABAB-Z");
  EXPECT_EQ(str(s.MakeLower()), L"abab-z");
  EXPECT_EQ(str(s.MakeReverse()), L"z-baba");
}

// String tables made in memory and handed out as library handles.
class AfxLoadString : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = AfxGetResourceHandle(); }
  // The libraries go first, which takes them off the chain while the states and instances they
  // refer to still exist. The resource handle is then restored, because the one set by the test
  // refers to an instance that dies with the fixture.
  void TearDown() override {
    libraries_.clear();
    AfxSetResourceHandle(saved_);
  }

  // Builds a module that has nothing but a string table and returns its handle. The fixture owns
  // the instance, so the handle is valid until the test ends; the instance keeps its address when
  // the vector grows.
  HINSTANCE library(std::initializer_list<std::pair<unsigned, std::wstring>> strings) {
    auto instance = std::make_unique<brimlo::mod::Instance>();
    instance->resources = std::make_unique<brimlo::res::ResourceTable>();
    for (const auto& [id, text] : strings) instance->resources->add_string(id, text);
    instances_.push_back(std::move(instance));
    return brimlo::mod::to_handle(instances_.back().get());
  }

  // Registers a module as an extension library. Libraries are searched in creation order, so the
  // order of these calls decides which one answers first. The state is allocated on its own, so
  // the returned reference stays valid when more are added.
  AFX_EXTENSION_MODULE& extension(HMODULE module) {
    auto& state = *states_.emplace_back(std::make_unique<AFX_EXTENSION_MODULE>());
    EXPECT_TRUE(AfxInitExtensionModule(state, module));
    libraries_.push_back(std::make_unique<CDynLinkLibrary>(state));
    return state;
  }

  HINSTANCE saved_ = nullptr;
  std::vector<std::unique_ptr<brimlo::mod::Instance>> instances_;
  std::vector<std::unique_ptr<AFX_EXTENSION_MODULE>> states_;
  // Declared last and so destroyed first, ahead of the states and instances the libraries refer
  // to.
  std::vector<std::unique_ptr<CDynLinkLibrary>> libraries_;
};

TEST_F(AfxLoadString, CurrentResourcesFirstThenExtensionsInOrder) {
  // Long enough to show that a loaded string is not cut to a small fixed size.
  const std::wstring long_text(1000, L'y');
  AfxSetResourceHandle(library({{1, L"app one"}}));
  extension(library({{1, L"first one"}, {2, L"first two"}, {4, long_text}}));
  extension(library({{2, L"second two"}, {3, L"second three %d"}}));

  // Ids 1 and 2 exist twice: 1 comes from the current module and 2 from the library registered
  // first. Id 5 exists nowhere, and the failed load must leave the string as it was.
  const struct {
    UINT id;
    BOOL found;
    std::wstring expected;
  } cases[] = {
      {1, TRUE, L"app one"}, {2, TRUE, L"first two"},  {3, TRUE, L"second three %d"},
      {4, TRUE, long_text},  {5, FALSE, L"unchanged"},
  };
  for (const auto& c : cases) {
    CString s(L"unchanged");
    EXPECT_EQ(s.LoadString(c.id), c.found) << c.id;
    EXPECT_EQ(str(s), c.expected) << c.id;
  }

  CString formatted;
  // An unsigned first argument is a string id: the format text is loaded from the second library,
  // then filled with 7.
  formatted.Format(3u, 7);
  EXPECT_EQ(str(formatted), L"second three 7");
}

}  // namespace
