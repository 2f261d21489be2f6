// csv_records.h - comma-separated records as RFC 4180 writes them, in UTF-8:
// splitting a file's bytes into records and writing one record as a line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// One record and the line of the file it starts on.
struct CCsvRecord {
  enum Fault {
    kNone,
    kStrayQuote,    ///< a double quote inside an unquoted field, or text after a closing one
    kNotUtf8,       ///< the bytes of a field are not UTF-8
    kUnclosedQuote  ///< a quoted field runs to the end of the file
  };
  int m_line = 0;
  std::vector<std::wstring> m_fields;
  Fault m_fault = kNone;

  /// A record of nothing but empty fields (a blank line).
  bool IsBlank() const;
};

/// The records of the text, a leading byte-order mark skipped. Fields are
/// separated by commas and records by CR LF, LF or CR; a field in double
/// quotes may hold commas, line breaks and doubled quotes. A record whose
/// quoted field is not closed is the last one.
std::vector<CCsvRecord> ParseCsv(std::string_view bytes);

/// The fields as one UTF-8 line ended by CR LF. A field is quoted when it
/// holds a comma, a double quote or a line break, or begins or ends with a blank.
std::string FormatCsvRecord(const std::vector<std::wstring>& fields);
