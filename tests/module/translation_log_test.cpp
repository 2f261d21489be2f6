// translation_log_test.cpp - the translation log: the exact bytes of its
// entries, appending, where the file goes, and how the locale encodes it.
#include <locale>

#include "brimlo/win_datetime.h"
#include "log/log_stream.h"
#include "stratmap_fixture.h"

namespace {

namespace fs = std::filesystem;
using fixture::StratmapTest;

/// The text as the log writes it: every "\n" as CR LF.
std::string crlf(const std::string& text) {
  std::string out;
  // Both arms are built as std::string so that the conditional has a single type. A "\r\n" already
  // in the text would come out as "\r\r\n", so callers pass bare "\n" only.
  for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// Taking the wording from the string table keeps the expected entries in step with the resources,
// rather than repeating their text here.
std::string resource(UINT id) { return brimlo::text::narrow(LoadResourceString(id).GetString()); }

/// The date and time line of an entry written at that moment.
std::string date_line(const SYSTEMTIME& utc) {
  SYSTEMTIME local{};
  // A null time zone means the machine's current one. The date and time are then formatted for the
  // user's default locale, and each format call returns 0 on failure, which the checks below
  // catch.
  EXPECT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local));
  wchar_t date[100], time[100];
  EXPECT_GT(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &local, nullptr, date, 100), 0);
  EXPECT_GT(GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &local, nullptr, time, 100), 0);
  return brimlo::text::narrow(date) + "  " + brimlo::text::narrow(time);
}

/// Sets the global locale for a scope.
class GlobalLocale {
 public:
  // std::locale::global installs the new locale and returns the old one, so one expression both
  // switches and saves. An unknown name throws while the argument is built, before the global
  // locale has changed.
  explicit GlobalLocale(const char* name) : m_previous(std::locale::global(std::locale(name))) {}
  ~GlobalLocale() { std::locale::global(m_previous); }

 private:
  std::locale m_previous;
};

class LogTest : public StratmapTest {
 protected:
  // entry() expects this name in its user row; a test that changes it has to build its own
  // expectation.
  LogTest() { session_.login_name() = L"ann"; }

  /// Writes one entry; the date lines it may carry, from just before and after.
  std::vector<std::string> write_log(CStratmap& state) {
    // The clock may move on to the next second during WriteLog, so the time is taken on both sides
    // and callers accept either line: element 0 from before, element 1 from after.
    SYSTEMTIME before{}, after{};
    GetSystemTime(&before);
    state.WriteLog();
    GetSystemTime(&after);
    return {date_line(before), date_line(after)};
  }

  /// The expected entry: header rows, then the mapping and unmapped rows.
  static std::string entry(const std::string& dateLine, const std::string& drawing, const std::string& mappings,
                           const std::string& unmapped) {
    const std::string separator(79, '=');
    // Each mapping or unmapped row brings its own leading "\n", so an empty list adds nothing at
    // all. No break is added between the last mapping row and string 27; any break there comes
    // from the string itself. The closing "\n\n" ends the last row and leaves a blank line.
    return crlf(separator + "\n" + resource(40) + "\n" + dateLine + "\n" + resource(34) + drawing + "\n" +
                resource(23) + "ann\n" + separator + "\n" + resource(35) + "\n-----------------" + mappings +
                resource(27) + "\n---------------------" + unmapped + "\n\n");
  }

  /// The third line of the entry at offset, the date and time.
  static std::string third_line(const std::string& log, std::size_t offset = 0) {
    // The inner find ends the first line, the outer one the second, and each + 2 steps over CR LF.
    // With "===\r\nTitle\r\nDate\r\n" they find 3 and 10, so the third line starts at 12. The
    // offset must be where an entry begins.
    std::size_t start = log.find("\r\n", log.find("\r\n", offset) + 2) + 2;
    return log.substr(start, log.find("\r\n", start) - start);
  }

  static std::string lower(std::string text) {
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes of 0x80 and above can be where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  }
};

// The layers are mapped in the order wall, text, furn, Door, but the rows are expected in the
// order of the layer table, so an entry written in mapping order would fail.
TEST_F(LogTest, EachTranslationAppendsAnEntryWithMappedAndUnmappedLayersInTableOrder) {
  fixture::Extra extra;
  extra.layers = fixture::layer_record("100", "wall") + fixture::layer_record("101", "Door") +
                 fixture::layer_record("102", "XR|wall", {16 | 32}) + fixture::layer_record("103", "furn") +
                 fixture::layer_record("104", "window") + fixture::layer_record("105", "text");
  open(fixture::drawing(extra), "work.dxf");
  auto state = make_state();
  map(*state, L"wall", add_target(*state, L"WALL", 7));  // a target of the same name still gets its line
  map(*state, L"text", add_target(*state, L"A-FURN", 30));
  // Shares the A-FURN target, which is the tail only until A-DOOR is added below; swapping these
  // two lines would change the expected rows.
  map(*state, L"furn", static_cast<CLyrRcd*>(state->m_targetLayers.GetTail()));
  map(*state, L"Door", add_target(*state, L"A-DOOR", 3));
  const std::string drawing = brimlo::text::narrow(dir_.file("work.dxf"));
  const std::string logName = drawing.substr(0, drawing.size() - 3) + "log";

  // Drops whatever opening and mapping printed, so that the comparison below sees only the output
  // of the two WriteLog calls.
  out_.str({});
  std::vector<std::string> firstDates = write_log(*state);
  source(*state, L"Door")->m_mapped = false;  // a second translation of the same drawing, one mapping less
  source(*state, L"Door")->m_target = nullptr;
  std::vector<std::string> secondDates = write_log(*state);

  CString writing;
  writing.Format(LoadResourceString(36).GetString(), brimlo::text::widen(logName).c_str());
  EXPECT_EQ(out_.str(), brimlo::text::narrow(writing.GetString()) + brimlo::text::narrow(writing.GetString()));
  std::string log = fixture::read_file(logName);
  std::string first = third_line(log);
  EXPECT_TRUE(first == firstDates[0] || first == firstDates[1]) << first;
  std::string expected = entry(first, lower(drawing), "\nwall -> WALL\nDoor -> A-DOOR\nfurn -> A-FURN\ntext -> A-FURN",
                               "\n0\nXR|wall\nwindow");
  // This stops the test on a mismatch, because everything below takes expected.size() as the start
  // of the second entry.
  ASSERT_EQ(log.substr(0, expected.size()), expected);
  std::string second = third_line(log, expected.size());
  EXPECT_TRUE(second == secondDates[0] || second == secondDates[1]) << second;
  // Door, no longer mapped, moves to the unmapped rows at its table position, between 0 and
  // XR|wall.
  EXPECT_EQ(log.substr(expected.size()), entry(second, lower(drawing), "\nwall -> WALL\nfurn -> A-FURN\ntext -> A-FURN",
                                               "\n0\nDoor\nXR|wall\nwindow"));
}

TEST_F(LogTest, WithNothingOrEverythingMappedTheHeadingsFollowEachOther) {
  open(fixture::drawing({.layers = fixture::layer_record("100", "wall")}), "plan.dxf");
  const std::string drawing = lower(brimlo::text::narrow(dir_.file("plan.dxf")));
  for (bool mapAll : {false, true}) {
    SCOPED_TRACE(mapAll);
    // WriteLog appends, so the entry of the first pass would otherwise precede that of the second.
    // Removing a file that does not exist is no error, which covers the first pass.
    fs::remove(fs::path(dir_.file("plan.log")));
    auto state = make_state();
    if (mapAll) {
      CLyrRcd* target = add_target(*state, L"A-ALL", 1);
      map(*state, L"0", target);
      map(*state, L"wall", target);
    }
    std::vector<std::string> dates = write_log(*state);
    std::string log = dir_.text("plan.log");
    std::string dateLine = third_line(log);
    EXPECT_TRUE(dateLine == dates[0] || dateLine == dates[1]) << dateLine;
    EXPECT_EQ(log, mapAll ? entry(dateLine, drawing, "\n0 -> A-ALL\nwall -> A-ALL", "")
                          : entry(dateLine, drawing, "", "\n0\nwall"));
  }
}

TEST_F(LogTest, TheLogGoesIntoTheDrawingsRealFolderUnderALowerCaseName) {
  fs::path folder = fs::path(dir_.file("Plans"));
  fs::create_directories(folder);
  open(fixture::drawing({.layers = fixture::layer_record("100", "Wall")}), "Plans/Site.DXF");
  auto state = make_state();
  state->WriteLog();
  fs::path log = folder / "site.log";
  ASSERT_TRUE(fs::exists(log));
  // This check needs a file system that tells upper from lower case.
  EXPECT_FALSE(fs::exists(folder / "Site.log"));
  std::string text = fixture::read_file(log);
  // Inside the entry the whole path is lower-cased, folder included, although the file itself lies
  // in "Plans".
  std::string shown = resource(34) + lower((folder / "Site.DXF").string()) + "\r\n";
  EXPECT_NE(text.find(shown), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("\r\n0\r\nWall\r\n\r\n")) << text;
}

TEST_F(LogTest, TheLogNameReplacesTheExtensionAndNeverNamesTheDrawing) {
  const struct {
    const char* drawing;
    const char* log;
  } cases[] = {
      {"catalog", "catalog.log"},  // no extension: added, the drawing untouched
      {"ab", "ab.log"},
      {"plan.dxf", "plan.log"},
      {"a.b.dwg", "a.b.log"},
      {"notes.log", "notes.log.log"},  // the drawing's own name is never the log's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drawing);
    const std::string drawing = fixture::drawing({.layers = fixture::layer_record("100", "Wall")});
    open(drawing, c.drawing);
    auto state = make_state();
    state->WriteLog();
    EXPECT_TRUE(fs::exists(dir_.file(c.log)));
    // The drawing must still hold exactly the bytes it was created with, which shows that no log
    // text went into it.
    EXPECT_EQ(dir_.text(c.drawing), drawing);
  }
}

TEST_F(LogTest, ALogThatFailsWhileWritingIsReported) {
  open_fixture("work.dxf");
  fs::path log = fs::path(dir_.file("work.log"));
  fs::create_symlink("/dev/full", log);  // opens, and every write finds the disk full
  auto state = make_state();
  out_.str({});
  state->WriteLog();
  CString message;
  message.Format(LoadResourceString(48).GetString(), log.wstring().c_str());
  // A search rather than an equality, since the file does open and other output may surround this
  // message.
  EXPECT_NE(out_.str().find(brimlo::text::narrow(message.GetString())), std::string::npos) << out_.str();
}

TEST_F(LogTest, ALogThatCannotBeOpenedIsReportedAndNothingIsWritten) {
  open_fixture("work.dxf");
  fs::path log = fs::path(dir_.file("work.log"));
  fs::create_directories(log);  // a folder where the file should be
  auto state = make_state();
  out_.str({});
  state->WriteLog();
  CString message;
  message.Format(LoadResourceString(19).GetString(), log.wstring().c_str());
  // Equality here means that the message about writing the log must not appear when the open
  // fails.
  EXPECT_EQ(out_.str(), brimlo::text::narrow(message.GetString()));
  EXPECT_TRUE(fs::is_directory(log));
}

TEST_F(LogTest, TheGlobalLocaleEncodesTheEntryAndWhatItCannotEncodeBecomesAQuestionMark) {
  struct Row {
    const char* locale;
    std::string layer;  // as the log holds it
    std::string user;
  } rows[] = {
      {"C.UTF-8", "W\xC3\xA4nd\xE4\xB8\xAD", "Zo\xC3\xAB"},
      {"C", "W?nd?", "Zo?"},
  };
  open(fixture::drawing({.layers = fixture::layer_record("100", "W\xC3\xA4nd\xE4\xB8\xAD")}), "plan.dxf");
  session_.login_name() = L"Zo\u00EB";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.locale);
    fs::remove(fs::path(dir_.file("plan.log")));
    {
      // A standard stream takes the global locale at construction, so the locale is set before
      // anything that writes the log. The inner scope restores it before the results are compared.
      GlobalLocale locale(row.locale);
      auto state = make_state();
      map(*state, L"W\u00E4nd\u4E2D", add_target(*state, L"A-\u4E2D", 1));
      state->WriteLog();
    }
    std::string log = dir_.text("plan.log");
    EXPECT_NE(log.find(resource(23) + row.user + "\r\n"), std::string::npos) << log;
    // The std::string makes this a comparison of text; two char pointers would be compared by
    // address.
    std::string arrow = row.locale == std::string("C") ? "A-?" : "A-\xE4\xB8\xAD";
    // The leading line break ties the layer name to the start of a row, and string 27 after the
    // target shows that this is the last mapping.
    EXPECT_NE(log.find("\r\n" + row.layer + resource(41) + arrow + crlf(resource(27))), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with("\r\n---------------------\r\n0\r\n\r\n")) << log;
  }
}

TEST_F(LogTest, TheStreamEndsLinesWithCrLfAndAppendsInAppendMode) {
  open();
  std::wstring path = dir_.file("s.log");
  // The first pass creates the file and the second adds the same bytes after them, so the text is
  // expected twice.
  for (std::ios_base::openmode mode : {std::ios_base::out, std::ios_base::app}) {
    BmOfstream stream;
    stream.open(path.c_str(), mode);
    ASSERT_FALSE(stream.fail());
    stream << L"a\nb" << 12 << L'\n';
    stream.close();
    // Checked again after close, because buffered text may reach the file only then.
    EXPECT_FALSE(stream.fail());
  }
  EXPECT_EQ(dir_.text("s.log"), "a\r\nb12\r\na\r\nb12\r\n");
  BmOfstream stream;
  stream.open(path.c_str(), std::ios_base::out);  // without app the file starts again
  stream << L"c";
  stream.close();
  EXPECT_EQ(dir_.text("s.log"), "c");
}

}  // namespace
