// table_functions.cpp - STRATMAP-EXPORT-CSV and STRATMAP-IMPORT-CSV: a
// mapping file converted to a table of rows and back, without any dialog.
#include "brimlo/bm_ed.h"
#include "brimlo/bm_ed_script.h"
#include "engine/working_drawing.h"
#include "entry/resource_access.h"
#include "entry/script_functions.h"
#include "entry/utility.h"
#include "files/file_bytes.h"
#include "files/table_csv.h"
#include "files/table_drawing.h"

namespace {

constexpr UINT kFileNotFound = 24;
constexpr UINT kFileNotWritten = 44;
constexpr UINT kWritten = 73;
constexpr UINT kTwoFileNames = 74;
constexpr UINT kWrongOutputKind = 75;

/// The two file names: the one to read, found as NOVI-STRATMAP finds its
/// file, and the one to write, a relative name in the drawing's folder.
bool ReadFileArguments(CString& input, CString& output) {
  const resbuf* args = bmedGetArgs();
  if (!args || args->restype != RTSTR || !args->rbnext || args->rbnext->restype != RTSTR || !*args->resval.rstring ||
      !*args->rbnext->resval.rstring) {
    bmutPrintf(LoadResourceString(kTwoFileNames));
    return false;
  }
  wchar_t found[MAX_PATH];
  if (bmedFindFile(args->resval.rstring, found, MAX_PATH) != RTNORM) {
    bmutPrintf(LoadResourceString(kFileNotFound));
    return false;
  }
  input = found;
  output = args->rbnext->resval.rstring;
  if (output[0] != L'/') output = CString(GetSysVarText(L"DWGPREFIX")) + output;
  return true;
}

/// Reads a table or a drawing; complete says whether every row of a table was taken.
bool ReadTable(const CString& path, CMappingTable& table, bool& complete) {
  complete = true;
  return IsMappingTablePath(path) ? ReadCsvTable(path, table, &complete) : ReadDrawingTable(path, table);
}

int CountSources(const CMappingTable& table) {
  int count = 0;
  for (const CTableEntry& entry : table) count += static_cast<int>(entry.m_sources.size());
  return count;
}

bool WriteTable(const CString& input, CMappingTable& table, const CString& output) {
  CString failure;
  if (IsMappingTablePath(output)) {
    if (!ReplaceFileBytes(output, FormatCsvTable(table), failure)) {
      CString line;
      line.Format(LoadResourceString(kFileNotWritten).GetString(), output.GetString(), failure.GetString());
      bmutPrintf(L"%s", line.GetString());
      return false;
    }
  } else {
    if (IsMappingTablePath(input))
      for (const CTableEntry& entry : table) CheckTableLinetype(input, entry);
    if (!WriteDrawingTable(table, output, WorkingDatabase(), false, failure)) return false;
  }
  CString line;
  line.Format(LoadResourceString(kWritten).GetString(), output.GetString(), static_cast<int>(table.size()),
              CountSources(table));
  bmutPrintf(L"%s", line.GetString());
  return true;
}

/// Converts the file of the first argument into the second, which must be a
/// table (.csv) when toTable is set and a drawing otherwise.
int Convert(bool toTable) {
  try {
    CString input, output;
    if (!ReadFileArguments(input, output)) return RSERR;
    if (IsMappingTablePath(output) != toTable) {
      CString line;
      line.Format(LoadResourceString(kWrongOutputKind).GetString(), output.GetString());
      bmutPrintf(L"%s", line.GetString());
      return RSERR;
    }
    CMappingTable table;
    bool complete = false;
    // Rows left out of the table read leave the result nil, though the rest is written.
    if (ReadTable(input, table, complete) && WriteTable(input, table, output) && complete)
      bmedRetT();
    else
      bmedRetNil();
    return RSRSLT;
  } catch (...) {
    return RSERR;
  }
}

}  // namespace

int ExportMappingTable() { return Convert(true); }

int ImportMappingTable() { return Convert(false); }
