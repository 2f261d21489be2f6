// csv_records.cpp - splitting RFC 4180 text into records and writing records.
#include "files/csv_records.h"

#include "entry/utf8_text.h"

namespace {

// Parsing walks the bytes once, with a position and a line number that the helpers advance
// together. ParseCsv has ReadField take each field up to its delimiter, decodes it, and lets the
// delimiter decide between another field and the end of the record. Faults are noted on the record
// and parsing goes on, except after an unclosed quote. Writing is separate and quotes only where
// needed.
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

/// Steps over one line end (CR LF counts as one) and counts it.
void SkipLineEnd(std::string_view bytes, std::size_t& pos, int& line) {
  if (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ++pos;
  ++pos;
  ++line;
}

/// Reads one field from pos to the comma or line end after it (not consumed).
/// False when a quoted field is not closed.
bool ReadField(std::string_view bytes, std::size_t& pos, int& line, std::string& field, CCsvRecord::Fault& fault) {
  field.clear();
  const bool quoted = pos < bytes.size() && bytes[pos] == '"';
  if (quoted) {
    for (++pos;; ++pos) {
      if (pos >= bytes.size()) return false;
      const char c = bytes[pos];
      if (c == '"') {
        if (pos + 1 < bytes.size() && bytes[pos + 1] == '"') {
          field += '"';
          // Steps onto the second quote of the pair; the loop's own increment then passes it.
          ++pos;
          continue;
        }
        ++pos;
        break;
      }
      // The CR of a CR LF is not counted here, because its LF will be; a lone CR counts by itself.
      if (c == '\n' || (c == '\r' && (pos + 1 >= bytes.size() || bytes[pos + 1] != '\n'))) ++line;
      field += c;
    }
  }
  // Text after the closing quote, or an unquoted field.
  for (; pos < bytes.size() && bytes[pos] != ',' && !IsLineEnd(bytes[pos]); ++pos) {
    // The text is kept despite the fault: "ab"c gives the field abc, marked kStrayQuote.
    if (bytes[pos] == '"' || quoted) fault = CCsvRecord::kStrayQuote;
    field += bytes[pos];
  }
  return true;
}

}  // namespace

// A record such as ,, is blank too, as is one without fields.
bool CCsvRecord::IsBlank() const {
  for (const std::wstring& field : m_fields)
    if (!field.empty()) return false;
  return true;
}

std::vector<CCsvRecord> ParseCsv(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  std::vector<CCsvRecord> records;
  std::size_t pos = 0;
  int line = 1;
  std::string field;
  while (pos < bytes.size()) {
    CCsvRecord record;
    // Taken before the fields are read, since a quoted field may run over several lines.
    record.m_line = line;
    for (;;) {
      if (!ReadField(bytes, pos, line, field, record.m_fault)) {
        // Replaces any earlier fault; the fields before the open one stay in the record, the open
        // one is dropped.
        record.m_fault = CCsvRecord::kUnclosedQuote;
        records.push_back(std::move(record));
        return records;
      }
      std::wstring text;
      // A fault already noted is kept, so a stray quote wins over bad UTF-8 in the same field.
      if (!TextOfUtf8(field, text) && record.m_fault == CCsvRecord::kNone) record.m_fault = CCsvRecord::kNotUtf8;
      record.m_fields.push_back(std::move(text));
      if (pos < bytes.size() && bytes[pos] == ',') {
        // After a comma another field is always read, even at the end of the input: "a," gives two
        // fields.
        ++pos;
        continue;
      }
      if (pos < bytes.size()) SkipLineEnd(bytes, pos, line);
      break;
    }
    records.push_back(std::move(record));
  }
  return records;
}

std::string FormatCsvRecord(const std::vector<std::wstring>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    const std::wstring& field = fields[i];
    const bool quote = field.find_first_of(L",\"\r\n") != std::wstring::npos ||
                       (!field.empty() && (field.front() == L' ' || field.back() == L' '));
    if (!quote) {
      line += Utf8Of(field);
      continue;
    }
    line += '"';
    for (wchar_t c : field) {
      // Doubles an inner quote, so a"b is written as "a""b".
      if (c == L'"') line += '"';
      line += Utf8Of(std::wstring_view(&c, 1));
    }
    line += '"';
  }
  return line + "\r\n";
}
