// table_csv.cpp - the columns of a mapping table, reading its rows into
// target layers and source names, and writing them.
#include "files/table_csv.h"

#include <cwctype>
#include <string>
#include <unordered_map>

#include "brimlo/bm_db_database.h"
#include "brimlo/bm_db_line_weight.h"
#include "brimlo/bm_ed.h"
#include "brimlo/bm_ut_text.h"
#include "dialogs/stratmap.h"
#include "engine/target_layers.h"
#include "engine/working_drawing.h"
#include "entry/colour_text.h"
#include "entry/resource_access.h"
#include "files/csv_records.h"
#include "files/file_bytes.h"

namespace {

// Converts between comma-separated text and a mapping table. ReadCsvTable parses the bytes, places
// the header's columns, then passes each row through ReadRow, which checks and converts it, to
// CTableReader, which merges rows of one target into one entry and drops repeated sources.
// FormatCsvTable goes the other way. Both directions are driven by kPropertyColumns, which pairs a
// reader and a writer for each property, so a column's name, parsing and text stay together.
// Problems with single rows are printed and reading goes on, except after an unclosed quote.
constexpr UINT kRowLeftOut = 54;
constexpr UINT kFieldCount = 55;
constexpr UINT kNoTarget = 56;
constexpr UINT kBadLayerName = 57;
constexpr UINT kBadColour = 58;
constexpr UINT kBadLineWeight = 59;
constexpr UINT kBadTransparency = 60;
constexpr UINT kStrayQuote = 61;
constexpr UINT kNotUtf8 = 62;
constexpr UINT kUnclosedQuote = 63;
constexpr UINT kMissingColumn = 64;
constexpr UINT kUnknownColumn = 65;
constexpr UINT kDifferentProperties = 66;
constexpr UINT kLinetypeNotDefined = 67;
constexpr UINT kLineBreaksReplaced = 68;
constexpr UINT kCannotRead = 69;
constexpr UINT kNoHeader = 70;
constexpr UINT kBadSource = 71;
constexpr UINT kMappedAlready = 72;

constexpr int kMaxTransparency = 90;

/// A whole number from low to high, blanks around it allowed.
bool ReadWhole(CString text, int low, int high, int& value) {
  text.Trim();
  // Nine digits make at most 999,999,999, which fits an int, so the loop below cannot overflow. A
  // sign or a decimal point fails the digit test.
  if (text.IsEmpty() || text.GetLength() > 9) return false;
  value = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (!std::iswdigit(text[i])) return false;
    value = value * 10 + (text[i] - L'0');
  }
  return value >= low && value <= high;
}

// A cell without a comma is a colour index from 1 to 255; one with commas is red, green and blue.
// For "12,34,56" the commas are at 2 and 5, which gives 12, 34 and 56. With a fourth part, as in
// "1,2,3,4", the last piece is "3,4", and its comma makes ReadWhole fail.
bool ReadColour(const CString& cell, CLyrRcd& target) {
  const int first = cell.Find(L',');
  if (first < 0) {
    int index = 0;
    return ReadWhole(cell, 1, 255, index) && target.m_color.setColorIndex(static_cast<std::int16_t>(index));
  }
  // Exactly three parts: red, green and blue.
  const int second = cell.Find(L',', first + 1);
  int red = 0, green = 0, blue = 0;
  if (second < 0 || !ReadWhole(cell.Left(first), 0, 255, red) ||
      !ReadWhole(cell.Mid(first + 1, second - first - 1), 0, 255, green) ||
      !ReadWhole(cell.Mid(second + 1), 0, 255, blue))
    return false;
  return target.m_color.setRGB(static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                               static_cast<std::uint8_t>(blue));
}

CString ColourText(const CLyrRcd& target) { return ColourNumberText(target.m_color); }

bool ReadLinetype(const CString& cell, CLyrRcd& target) {
  target.m_linetype = cell;
  return true;
}

CString LinetypeText(const CLyrRcd& target) { return target.m_linetype; }

// Takes either the word "Default", which LineWeightText writes, or the host's own reserved word
// for it. A number must be in range and also be one of the weights the host knows, as the range
// has gaps.
bool ReadLineWeight(const CString& cell, CLyrRcd& target) {
  CString text = cell;
  text.Trim();
  if (text.CompareNoCase(L"Default") == 0 || text.CompareNoCase(bmdbGetReservedString(BmDb::kDefault)) == 0) {
    target.m_lineWeight = BmDb::kLnWtByLwDefault;
    return true;
  }
  int weight = 0;
  if (!ReadWhole(text, 0, BmDb::kLnWt211, weight) || !BmDb::isValidLineWeight(weight)) return false;
  target.m_lineWeight = weight;
  return true;
}

CString LineWeightText(const CLyrRcd& target) {
  if (target.m_lineWeight == BmDb::kLnWtByLwDefault) return L"Default";
  CString text;
  text.Format(L"%d", target.m_lineWeight);
  return text;
}

bool ReadTransparency(const CString& cell, CLyrRcd& target) {
  int percent = 0;
  if (!ReadWhole(cell, 0, kMaxTransparency, percent)) return false;
  // 0 is the layer default, opaque; others as the layer edit dialog sets them.
  target.m_transparency = BmCmTransparency();
  // The cell gives how transparent the layer is, while alpha gives how opaque, hence 100 -
  // percent. Integer division rounds down: 50 gives 50 * 255 / 100 = 127, and the limit of 90
  // gives 25.
  if (percent > 0) target.m_transparency.setAlpha(static_cast<std::uint8_t>((100 - percent) * 255 / 100));
  return true;
}

CString TransparencyText(const CLyrRcd& target) { return FormatTransparency(target.m_transparency); }

bool ReadPlotStyle(const CString& cell, CLyrRcd& target) {
  target.m_plotStyle = cell;
  return true;
}

CString PlotStyleText(const CLyrRcd& target) { return target.m_plotStyle; }

bool ReadDescription(const CString& cell, CLyrRcd& target) {
  target.m_description = cell;
  // The pair goes first, so that a Windows line break becomes one space and not two.
  target.m_description.Replace(L"\r\n", L" ");
  target.m_description.Replace(L'\r', L' ');
  target.m_description.Replace(L'\n', L' ');
  return true;
}

CString DescriptionText(const CLyrRcd& target) { return target.m_description; }

/// The property columns: the header's name, the reason given for a cell that
/// cannot be read (0: every text reads), reading a cell into a target
/// record and the text written for a record. An empty cell keeps the
/// record's default.
struct CPropertyColumn {
  const wchar_t* m_name;
  UINT m_badValue;
  bool (*m_read)(const CString& cell, CLyrRcd& target);
  CString (*m_text)(const CLyrRcd& target);
};

// The position in this array is also the index into CColumns::m_properties and CRow::m_given, and
// the order in which FormatCsvTable writes the columns.
constexpr CPropertyColumn kPropertyColumns[] = {
    {L"colour", kBadColour, ReadColour, ColourText},
    {L"linetype", 0, ReadLinetype, LinetypeText},
    {L"lineweight", kBadLineWeight, ReadLineWeight, LineWeightText},
    {L"transparency", kBadTransparency, ReadTransparency, TransparencyText},
    {L"plotstyle", 0, ReadPlotStyle, PlotStyleText},
    {L"description", 0, ReadDescription, DescriptionText},
};
constexpr int kPropertyCount = static_cast<int>(std::size(kPropertyColumns));
// Description has to stay the last entry of the array; the assertion below stops the build if
// another column is added after it.
constexpr int kDescriptionColumn = kPropertyCount - 1;
static_assert(kPropertyColumns[kDescriptionColumn].m_read == ReadDescription);
constexpr const wchar_t* kSourceColumn = L"source";
constexpr const wchar_t* kTargetColumn = L"target";
/// Another spelling a header may use, and the column it stands for.
constexpr const wchar_t* kColourAlias[] = {L"color", L"colour"};

/// Where each column stands in the rows; -1 when the header lacks it.
struct CColumns {
  int m_source = -1;
  int m_target = -1;
  // Not set here: ReadHeader fills it with -1 before placing the columns.
  int m_properties[kPropertyCount];
  int m_count = 0;
};

// The text goes through "%s" because a path or cell in it may hold a percent sign.
void PrintLine(const CString& line) { bmutPrintf(L"%s", line.GetString()); }

CString Text(UINT id, const CString& value) {
  CString text;
  text.Format(LoadResourceString(id).GetString(), value.GetString());
  return text;
}

void ReportLeftOut(const CString& path, int line, const CString& reason) {
  CString text;
  text.Format(LoadResourceString(kRowLeftOut).GetString(), path.GetString(), line, reason.GetString());
  PrintLine(text);
}

/// The reason a record's fields cannot be read as they stand; empty when they can.
CString FaultText(const CCsvRecord& record) {
  if (record.m_fault == CCsvRecord::kStrayQuote) return LoadResourceString(kStrayQuote);
  if (record.m_fault == CCsvRecord::kNotUtf8) return LoadResourceString(kNotUtf8);
  // An unclosed quote also ends up here with no reason; ReadCsvTable deals with such a record
  // before it gets this far.
  return CString();
}

/// Places the header's columns; false (reported) when source or target is missing.
bool ReadHeader(const CString& path, const CCsvRecord& header, CColumns& columns) {
  if (CString fault = FaultText(header); !fault.IsEmpty()) {
    ReportLeftOut(path, header.m_line, fault);
    PrintLine(Text(kNoHeader, path));
    return false;
  }
  for (int& at : columns.m_properties) at = -1;
  columns.m_count = static_cast<int>(header.m_fields.size());
  for (int i = 0; i < columns.m_count; ++i) {
    CString name = header.m_fields[i].c_str();
    name.Trim();
    if (name.CompareNoCase(kColourAlias[0]) == 0) name = kColourAlias[1];
    int* slot = nullptr;
    if (name.CompareNoCase(kSourceColumn) == 0) slot = &columns.m_source;
    if (name.CompareNoCase(kTargetColumn) == 0) slot = &columns.m_target;
    for (int p = 0; p < kPropertyCount; ++p)
      if (name.CompareNoCase(kPropertyColumns[p].m_name) == 0) slot = &columns.m_properties[p];
    // The first column of a name wins. A repeated, unnamed or unknown column is reported and its
    // cells are ignored, but it still counts towards m_count. For "target,color,source,colour" the
    // target is 0, the colour 1 and the source 2; the fourth column is reported, and rows still
    // need four fields.
    if (slot && *slot < 0) {
      *slot = i;
      continue;
    }
    CString line;
    line.Format(LoadResourceString(kUnknownColumn).GetString(), path.GetString(), name.GetString());
    PrintLine(line);
  }
  for (auto [at, name] : {std::pair{columns.m_source, kSourceColumn}, std::pair{columns.m_target, kTargetColumn}}) {
    if (at >= 0) continue;
    CString line;
    line.Format(LoadResourceString(kMissingColumn).GetString(), path.GetString(), name);
    PrintLine(line);
    return false;
  }
  return true;
}

/// Whether a name can be a layer's name, by the host's own rule.
bool IsLayerName(const CString& name) {
  // The probe belongs to no drawing, so trying the name changes nothing.
  BmDbLayerTableRecord probe;
  return probe.setName(name) == Brim::eOk;
}

/// What one row gives: its target's name and properties and its source.
struct CRow {
  CString m_target;
  CString m_source;
  CLyrRcd m_properties;
  // Which properties the row itself gave, so that DiffersFrom does not take an empty cell for a
  // change.
  bool m_given[kPropertyCount] = {};
};

/// Reads a row; the reason it cannot be taken, or empty.
CString ReadRow(const CCsvRecord& record, const CColumns& columns, CRow& row) {
  if (CString fault = FaultText(record); !fault.IsEmpty()) return fault;
  // This check must come before any field is fetched: the column positions index m_fields directly
  // and are valid only for a row as long as the header.
  if (static_cast<int>(record.m_fields.size()) != columns.m_count) {
    CString reason;
    reason.Format(LoadResourceString(kFieldCount).GetString(), static_cast<int>(record.m_fields.size()),
                  columns.m_count);
    return reason;
  }
  row.m_target = record.m_fields[columns.m_target].c_str();
  row.m_source = record.m_fields[columns.m_source].c_str();
  if (row.m_target.IsEmpty()) return LoadResourceString(kNoTarget);
  if (!IsLayerName(row.m_target)) return Text(kBadLayerName, row.m_target);
  // An empty source is allowed: such a row only defines its target.
  if (!row.m_source.IsEmpty() && !IsLayerNamePattern(row.m_source) && !IsLayerName(row.m_source))
    return Text(kBadSource, row.m_source);
  row.m_properties.m_name = row.m_target;
  // Set before the cells are read, so that a weight given in the row replaces it.
  row.m_properties.m_lineWeight = BmDb::kLnWtByLwDefault;
  for (int p = 0; p < kPropertyCount; ++p) {
    if (columns.m_properties[p] < 0) continue;
    CString cell = record.m_fields[columns.m_properties[p]].c_str();
    // Only a cell with no characters at all is skipped. One of blanks goes to its reader, and in
    // the colour column that refuses the whole row.
    if (cell.IsEmpty()) continue;
    row.m_given[p] = true;
    if (!kPropertyColumns[p].m_read(cell, row.m_properties)) return Text(kPropertyColumns[p].m_badValue, cell);
  }
  return CString();
}

/// Whether a later row of a target gives a property other than its first row did.
bool DiffersFrom(const CRow& row, const CLyrRcd& first) {
  // Compares the written texts, so "50" and "050" count as the same transparency. A property that
  // the first row left empty is compared by its default.
  for (int p = 0; p < kPropertyCount; ++p)
    if (row.m_given[p] && kPropertyColumns[p].m_text(row.m_properties) != kPropertyColumns[p].m_text(first))
      return true;
  return false;
}

// Copies just the properties; the mapping state of the record, such as m_mapped and m_target,
// stays as it was.
void CopyProperties(const CLyrRcd& from, CLyrRcd& to) {
  to.m_name = from.m_name;
  to.m_color = from.m_color;
  to.m_linetype = from.m_linetype;
  to.m_lineWeight = from.m_lineWeight;
  to.m_transparency = from.m_transparency;
  to.m_plotStyle = from.m_plotStyle;
  to.m_description = from.m_description;
}

/// Builds the table from the rows; each row it leaves out or repairs is reported.
class CTableReader {
 public:
  CTableReader(const CString& path, CMappingTable& table) : m_path(path), m_table(table) {}

  /// Rows left out or adding nothing.
  int m_rowsLeftOut = 0;

  void Add(const CCsvRecord& record, const CColumns& columns) {
    CRow row;
    CString reason = ReadRow(record, columns, row);
    if (!reason.IsEmpty()) {
      ReportLeftOut(m_path, record.m_line, reason);
      ++m_rowsLeftOut;
      return;
    }
    // ReadDescription has already replaced the breaks in the record, so the raw cell is searched
    // to tell whether there were any.
    const int description = columns.m_properties[kDescriptionColumn];
    if (description >= 0 && record.m_fields[description].find_first_of(L"\r\n") != std::wstring::npos) {
      CString text;
      text.Format(LoadResourceString(kLineBreaksReplaced).GetString(), m_path.GetString(), record.m_line);
      PrintLine(text);
    }
    if (!row.m_source.IsEmpty()) {
      auto [known, added] = m_sources.try_emplace(bmutFoldName(row.m_source), record.m_line);
      if (!added) {
        CString line;
        line.Format(LoadResourceString(kMappedAlready).GetString(), m_path.GetString(), record.m_line,
                    row.m_source.GetString(), known->second);
        PrintLine(line);
        ++m_rowsLeftOut;
        return;
      }
    }
    // The reference is good only until the next entry is added, as growing the table may move its
    // entries.
    CTableEntry& entry = EntryFor(row, record.m_line);
    if (!row.m_source.IsEmpty()) entry.m_sources.push_back(row.m_source);
  }

 private:
  CTableEntry& EntryFor(const CRow& row, int line) {
    // The table's size before the new entry is added is that entry's index. An index is kept and
    // not a pointer because the vector may move. Entries that were in the table before this reader
    // started are not in m_targets, so rows are never merged into them.
    auto [at, added] = m_targets.try_emplace(bmutFoldName(row.m_target), m_table.size());
    if (added) {
      CTableEntry& entry = AddOwnedEntry(m_table);
      CopyProperties(row.m_properties, *entry.m_target);
      entry.m_line = line;
      return entry;
    }
    CTableEntry& entry = m_table[at->second];
    // The first row's properties stand; a later row that differs is reported, but its source is
    // still taken.
    if (DiffersFrom(row, *entry.m_target)) {
      CString text;
      text.Format(LoadResourceString(kDifferentProperties).GetString(), m_path.GetString(), line,
                  entry.m_target->m_name.GetString(), entry.m_line);
      PrintLine(text);
    }
    return entry;
  }

  const CString& m_path;
  CMappingTable& m_table;
  std::unordered_map<std::wstring, std::size_t> m_targets;  ///< by folded name: the entry's index
  std::unordered_map<std::wstring, int> m_sources;          ///< by folded name: the line that gave it
};

}  // namespace

bool IsMappingTablePath(const wchar_t* path) {
  CString name = path;
  return name.GetLength() >= 4 && name.Right(4).CompareNoCase(L".csv") == 0;
}

bool ReadCsvTable(const CString& path, CMappingTable& table, bool* complete) {
  // Set at once, so that each early return below leaves it false.
  if (complete) *complete = false;
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    PrintLine(Text(kCannotRead, path));
    return false;
  }
  std::vector<CCsvRecord> records = ParseCsv(bytes);
  std::size_t next = 0;
  while (next < records.size() && records[next].IsBlank() && records[next].m_fault == CCsvRecord::kNone) ++next;
  // Without a readable header the columns cannot be placed, so an empty file, or a header with an
  // unclosed quote, loads nothing.
  if (next == records.size() || records[next].m_fault == CCsvRecord::kUnclosedQuote) {
    PrintLine(Text(kNoHeader, path));
    return false;
  }
  CColumns columns;
  if (!ReadHeader(path, records[next], columns)) return false;
  CTableReader reader(path, table);
  for (++next; next < records.size(); ++next) {
    const CCsvRecord& record = records[next];
    // An open quote can take in the text that follows it, so no later row can be told apart.
    // Reading stops here, the rows before it stay in the table, and the count makes complete
    // false.
    if (record.m_fault == CCsvRecord::kUnclosedQuote) {
      CString line;
      line.Format(LoadResourceString(kUnclosedQuote).GetString(), path.GetString(), record.m_line);
      PrintLine(line);
      ++reader.m_rowsLeftOut;
      break;
    }
    // A blank record that carries a fault is still passed on, so that it is reported.
    if (record.IsBlank() && record.m_fault == CCsvRecord::kNone) continue;
    reader.Add(record, columns);
  }
  // Replaced line breaks and differing properties are only messages and do not count; the function
  // returns true even when every row was left out.
  if (complete) *complete = reader.m_rowsLeftOut == 0;
  return true;
}

std::string FormatCsvTable(const CMappingTable& table) {
  std::vector<std::wstring> fields{kSourceColumn, kTargetColumn};
  for (const CPropertyColumn& column : kPropertyColumns) fields.emplace_back(column.m_name);
  std::string text = FormatCsvRecord(fields);
  for (const CTableEntry& entry : table) {
    // Resets the fields left from the header or the previous target: 0 is the source, 1 the
    // target, and the properties follow in the header's order. A target T with sources A and B
    // gives two rows that differ only in field 0.
    fields.assign(2, std::wstring());
    fields[1] = entry.m_target->m_name.GetString();
    for (const CPropertyColumn& column : kPropertyColumns)
      fields.emplace_back(column.m_text(*entry.m_target).GetString());
    // The row without a source keeps the target from being lost when the table is read back.
    if (entry.m_sources.empty()) text += FormatCsvRecord(fields);
    for (const CString& source : entry.m_sources) {
      fields[0] = source.GetString();
      text += FormatCsvRecord(fields);
    }
  }
  return text;
}

void CheckTableLinetype(const CString& path, const CTableEntry& entry) {
  BmDbObjectId copied;
  // With no drawing given to copy from, this only looks the name up in the working drawing.
  if (FindOrCloneLinetype(entry.m_target->m_linetype, copied, nullptr, WorkingDatabase())) return;
  CString continuous = bmdbGetReservedString(BmDb::kContinuous, true);
  CString line;
  line.Format(LoadResourceString(kLinetypeNotDefined).GetString(), path.GetString(), entry.m_line,
              entry.m_target->m_linetype.GetString(), continuous.GetString());
  bmutPrintf(L"%s", line.GetString());
  // The entry is const, but the record it points to is not, so the change reaches the table.
  entry.m_target->m_linetype = continuous;
}
