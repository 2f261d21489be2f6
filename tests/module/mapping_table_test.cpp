// mapping_table_test.cpp - mapping tables in comma-separated rows: records as
// RFC 4180 writes them, the rows a load leaves out and why, and a table saved
// from the dialog and loaded back.
#include <algorithm>
#include <map>

#include "files/csv_records.h"
#include "main_dialog_fixture.h"

namespace {

using fixture::MainDialogTest;

// Feeds byte strings to ParseCsv and compares the fields, starting line and fault of each record,
// then sends one record through FormatCsvRecord and back. A faulty record stays in the result, so
// the records after it keep their places.
TEST(CsvRecords, FieldsLinesAndFaultsAsRfc4180WritesThem) {
  using F = CCsvRecord::Fault;
  struct Row {
    const char* what;
    std::string bytes;
    std::vector<std::vector<std::wstring>> fields;
    std::vector<int> lines;
    std::vector<F> faults;
  } rows[] = {
      {"plain, CR LF", "a,b\r\nc,d\r\n", {{L"a", L"b"}, {L"c", L"d"}}, {1, 2}, {F::kNone, F::kNone}},
      {"LF and CR ends, no last end", "a\nb\rc", {{L"a"}, {L"b"}, {L"c"}}, {1, 2, 3}, {F::kNone, F::kNone, F::kNone}},
      {"byte-order mark", "\xEF\xBB\xBFsource,target\n", {{L"source", L"target"}}, {1}, {F::kNone}},
      {"quoted comma, doubled quote, empty fields",
       "\"a,b\",\"say \"\"hi\"\"\",,\"\"\n",
       {{L"a,b", L"say \"hi\"", L"", L""}},
       {1},
       {F::kNone}},
      {"line breaks in quotes count as lines",
       "\"x\r\ny\",1\n\"p\nq\",2\nz,3\n",
       {{L"x\r\ny", L"1"}, {L"p\nq", L"2"}, {L"z", L"3"}},
       {1, 3, 5},
       {F::kNone, F::kNone, F::kNone}},
      {"UTF-8", "Gl\xC3\xA4ser,\xE2\x82\xAC\n", {{L"Gl\u00e4ser", L"\u20ac"}}, {1}, {F::kNone}},
      {"a quote inside a field", "te\"xt,b\n", {{L"te\"xt", L"b"}}, {1}, {F::kStrayQuote}},
      {"text after a closing quote", "\"ab\"c,d\n", {{L"abc", L"d"}}, {1}, {F::kStrayQuote}},
      {"not UTF-8", "a\xFF,b\nc\n", {{L"", L"b"}, {L"c"}}, {1, 2}, {F::kNotUtf8, F::kNone}},
      {"an overlong form is not UTF-8", "\xC0\xAF\n", {{L""}}, {1}, {F::kNotUtf8}},
      {"a quote that is not closed ends the records",
       "a\n\"b,c\nd\n",
       {{L"a"}, {}},
       {1, 2},
       {F::kNone, F::kUnclosedQuote}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<CCsvRecord> records = ParseCsv(row.bytes);
    // The loop indexes the expectations by record, so a different count has to end the test here.
    ASSERT_EQ(records.size(), row.fields.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      // The fields of a record that is not UTF-8 are left uncompared; its entries in the table
      // only fill the place. Records with a stray quote are compared, since their text is kept:
      // "ab"c reads as abc.
      if (records[i].m_fault != F::kNotUtf8) {
        EXPECT_EQ(records[i].m_fields, row.fields[i]) << i;
      }
      EXPECT_EQ(records[i].m_line, row.lines[i]) << i;
      EXPECT_EQ(records[i].m_fault, row.faults[i]) << i;
    }
  }
  // What the writer quotes reads back as it was.
  const std::vector<std::wstring> fields = {L"plain",   L"a,b", L"say \"hi\"", L"two\r\nlines",
                                            L" padded", L"",    L"\u00e4"};
  const std::string line = FormatCsvRecord(fields);
  // The first 30 characters end just after the CR of the fourth field, which shows that the break
  // is written as it is inside the quotes and not escaped.
  EXPECT_EQ(line.substr(0, 30), "plain,\"a,b\",\"say \"\"hi\"\"\",\"two\r");
  std::vector<CCsvRecord> back = ParseCsv(line + line);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].m_fields, fields);
  EXPECT_EQ(back[1].m_line, 3);
}

// Loads comma-separated tables into a state, directly or after saving one from the dialog, and
// compares three views of the outcome: the mapped source layers, the targets with their
// properties, and the lines printed. The printed lines pile up in out_, so a test clears it just
// before the load it wants to check.
class MappingTableTest : public MainDialogTest {
 protected:
  static std::map<std::string, std::string> mappings(const CStratmap& state) {
    std::map<std::string, std::string> out;
    for (POSITION pos = state.m_sourceLayers.GetHeadPosition(); pos;) {
      auto* r = static_cast<const CLyrRcd*>(state.m_sourceLayers.GetNext(pos));
      // Source layers without a mapping are left out, so a layer missing from the result is one
      // that no row mapped. The target is read only once m_mapped is known to be set.
      if (r->m_mapped)
        out[brimlo::text::narrow(r->m_name.GetString())] = brimlo::text::narrow(r->m_target->m_name.GetString());
    }
    return out;
  }

  /// Each target as name|colour|linetype|weight|transparency|plot style|description.
  static std::vector<std::string> targets(const CStratmap& state) {
    // The targets keep the order of the state's list, so comparing the result also checks the
    // order in which they joined.
    std::vector<std::string> out;
    for (POSITION pos = state.m_targetLayers.GetHeadPosition(); pos;) {
      auto* t = static_cast<const CLyrRcd*>(state.m_targetLayers.GetNext(pos));
      out.push_back(
          brimlo::text::narrow(t->m_name.GetString()) + "|" + brimlo::text::narrow(t->m_color.colorNameForDisplay()) +
          "|" + brimlo::text::narrow(t->m_linetype.GetString()) + "|" + std::to_string(t->m_lineWeight) + "|" +
          std::to_string(TransparencyPercent(t->m_transparency)) + "|" +
          brimlo::text::narrow(t->m_plotStyle.GetString()) + "|" + brimlo::text::narrow(t->m_description.GetString()));
    }
    return out;
  }

  /// The command-line lines printed, without empty ones.
  std::vector<std::string> printed_lines() {
    std::vector<std::string> lines;
    std::istringstream in(out_.str());
    for (std::string line; std::getline(in, line);)
      if (!line.empty()) lines.push_back(line);
    return lines;
  }
};

TEST_F(MappingTableTest, EachRowThatCannotBeTakenIsReportedWithItsLineAndTheRestLoads) {
  open_fixture("work.dxf");
  dir_.write("office.csv",
             "source,target,colour,linetype,lineweight,transparency,plotstyle,description\r\n"
             "wall,A-WALL,7,DASHED,50,0,,\"Walls, outer\"\r\n"
             "Door,A-DOOR,\"10,20,30\",,25,30,Thick,\r\n"
             "window,A-GLAZ,300,,,,,\r\n"
             "furn,A-FURN,,,0.25,,,\r\n"
             "text,A-ANNO,,,,95,,\r\n"
             "old,,,,,,,\r\n"
             "empty,A<1>,,,,,,\r\n"
             "\"gone,more\",A-X,,,,,,\r\n"
             "text,A-ANNO,2\r\n"
             "te\"xt,A-ANNO,,,,,,\r\n"
             "wall,A-OTHER,,,,,,\r\n"
             "*ind*,A-GLAZ2,,NOSUCH,,,,\"two\r\nlines\"\r\n"
             ",A-WALL,5,,,,,\r\n"
             "\r\n"
             "fu*,A-FURN2,4,,Default,,,\r\n"
             ",A-SPARE,6,,,,,\r\n"
             "\"unclosed,A-X,,,,,,\r\n"
             "text,A-LATE,,,,,,\r\n");
  auto state = make_state();
  CObList mapped;
  out_.str({});
  ASSERT_TRUE(state->LoadStandardsFile(dir_.file("office.csv").c_str(), mapped));
  // One line each, naming the file and the line, in the order of the rows;
  // the linetype is checked when the target joins the drawing's targets.
  const std::vector<std::pair<int, std::string>> expected = {
      {4, "the colour 300 is neither"},
      {5, "the line weight 0.25 is neither Default"},
      {6, "the transparency 95 is not a whole number from 0 to 90"},
      {7, "it names no target layer"},
      {8, "A<1> cannot be a layer name"},
      {9, "the source gone,more is neither a layer name nor a pattern"},
      {10, "it has 3 fields where the header row has 8"},
      {11, "a double quote stands inside a field"},
      {12, "wall is mapped already (line 2); the row adds nothing"},
      {13, "the line breaks of the description are replaced by blanks"},
      {15, "the properties given for A-WALL differ from those of line 2, which are kept"},
      {19, "a quoted field is not closed; the rest of the file is left out"},
      {13, "the linetype NOSUCH is not defined in the drawing; Continuous is used instead"},
  };
  const std::vector<std::string> lines = printed_lines();
  ASSERT_EQ(lines.size(), expected.size()) << out_.str();
  const std::string file = brimlo::text::narrow(dir_.file("office.csv"));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // line begins with the file and line number.
    EXPECT_EQ(lines[i].rfind(file + ", line " + std::to_string(expected[i].first) + ": ", 0), 0u) << lines[i];
    EXPECT_NE(lines[i].find(expected[i].second), std::string::npos) << lines[i];
  }
  EXPECT_EQ(mappings(*state), (std::map<std::string, std::string>{
                                  {"wall", "A-WALL"}, {"Door", "A-DOOR"}, {"window", "A-GLAZ2"}, {"furn", "A-FURN2"}}));
  EXPECT_EQ(targets(*state), (std::vector<std::string>{
                                 "A-WALL|white|DASHED|50|0||Walls, outer",
                                 "A-DOOR|10,20,30|Continuous|25|30|Thick|",
                                 "A-GLAZ2|white|Continuous|-3|0||two lines",
                                 "A-FURN2|cyan|Continuous|-3|0||",
                                 "A-SPARE|magenta|Continuous|-3|0||",
                             }));
}

TEST_F(MappingTableTest, TheHeaderNamesTheColumnsInAnyOrder) {
  open_fixture("work.dxf");
  struct Row {
    const char* what;
    std::string header;
    const char* message;  // empty: nothing printed
    bool loads;
  } rows[] = {
      {"another order, another case, the other spelling of colour", "Target,COLOR,Source", "", true},
      {"an unknown column is ignored", "source,target,owner", "the column owner of the header row is unknown", true},
      {"a column named twice", "source,target,target", "the column target of the header row is unknown or named twice",
       true},
      {"no target column", "source,colour", "the header row has no column target; nothing is loaded", false},
      {"no header at all", "", "has no header row; nothing is loaded", false},
  };
  // The data row stays the same while the header gives its fields their meaning: under
  // Target,COLOR,Source it maps wall to A-WALL in colour 3, green. An unknown or repeated column
  // only brings a message, whereas a missing target column makes the load return false.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The second row fits each header: its third field is ignored or the colour.
    dir_.write("t.csv", row.header.empty() ? "\r\n\r\n" : row.header + "\r\nA-WALL,3,wall\r\n");
    auto state = make_state();
    CObList mapped;
    out_.str({});
    EXPECT_EQ(state->LoadStandardsFile(dir_.file("t.csv").c_str(), mapped), row.loads);
    const std::vector<std::string> lines = printed_lines();
    // Only the first printed line is compared, so messages about the data row may follow it.
    if (*row.message) {
      ASSERT_FALSE(lines.empty());
      EXPECT_NE(lines[0].find(row.message), std::string::npos) << lines[0];
    }
    // The wording of the description selects this block, so the first row's text has to keep
    // starting with "another order".
    if (row.loads && std::string(row.what).find("another order") == 0) {
      EXPECT_TRUE(lines.empty()) << out_.str();
      EXPECT_EQ(mappings(*state), (std::map<std::string, std::string>{{"wall", "A-WALL"}}));
      EXPECT_EQ(targets(*state), (std::vector<std::string>{"A-WALL|green|Continuous|-3|0||"}));
    }
  }
}

// The properties are chosen to strain the format: a description with quotes and a comma, a true
// colour written with commas, and the default line weight. A-RGB gets no row in this step, while
// A-RED gets two.
TEST_F(MappingTableTest, ATableSavedFromTheDialogLoadsBackTheSameMappingsAndProperties) {
  open_fixture("lists.dxf");
  const std::string table = brimlo::text::narrow(dir_.file("saved.csv"));
  std::vector<std::string> savedTargets;
  std::map<std::string, std::string> savedMappings;
  step(L"targets and mappings", [](CStratmap& d) {
    CLyrRcd* red = add_target(d, L"A-RED", 1, L"DASHED");
    red->m_lineWeight = 50;
    // Alpha 178 leaves 77 / 255, or 30.2 %, which is cut to the whole number 30 that the table can
    // hold.
    red->m_transparency.setAlpha(178);  // 30 %
    red->m_plotStyle = L"Thick";
    red->m_description = L"Say \"red\", twice";
    CLyrRcd* rgb = add_target(d, L"A-RGB", 1);
    rgb->m_color.setRGB(10, 20, 30);
    rgb->m_lineWeight = -3;
    map_row(d, L"a1", red);
    map_row(d, L"b7", red);
    d.FillToList();
    d.FillFromList(false);
  });
  // A pattern made with the filter box and the From list's menu: L2 and L10.
  script(R"(type 1022 L*
select 1019 1
rclick 1017 0
menu 32792
expect items 1009 a1 b7 L10 L2
answer file )" +
         table + R"(
click 1005
expect disabled 1005
)");
  // Taken after the pattern was added, so the copies include L2 and L10 besides a1 and b7. The
  // step fills the variables by reference, and they are read only after run_stratmap has returned.
  step(L"what was saved", [&](CStratmap& d) {
    savedTargets = targets(d);
    savedMappings = mappings(d);
  });
  script("click 2\n");
  EXPECT_EQ(run_stratmap(), "");
  ASSERT_EQ(savedTargets.size(), 2u);

  // Read back into a drawing of the same layers: the same mappings and targets.
  auto state = make_state();
  CObList mapped;
  // Drops what the dialog run printed, so that the empty output expected below speaks for the load
  // alone: no row was refused and no value was altered.
  out_.str({});
  ASSERT_TRUE(state->LoadStandardsFile(dir_.file("saved.csv").c_str(), mapped));
  EXPECT_EQ(out_.str(), "");
  EXPECT_EQ(mappings(*state), savedMappings);
  // The pattern's target comes first in the table.
  std::vector<std::string> loaded = targets(*state);
  // Sorting removes the difference in order; savedTargets already has A-RED before A-RGB.
  std::sort(loaded.begin(), loaded.end());
  EXPECT_EQ(loaded, savedTargets);
  // Equal mappings would also result if L2 and L10 had been saved as two plain names. The single
  // rule shows that the pattern itself came through the file.
  EXPECT_EQ(state->m_patternRules.size(), 1u);
}

}  // namespace
