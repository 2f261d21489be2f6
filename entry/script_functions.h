// script_functions.h - the script functions the module defines in every
// drawing; an entry's position is its function code.
#pragma once

struct ScriptFunction {
  const wchar_t* m_name;  ///< empty ends the table
  int (*m_body)();
};

extern const ScriptFunction g_scriptFunctions[];

/// NOVI-STRATMAP: translates the drawing with the mappings of a file.
int StratmapScripted();

/// STRATMAP-EXPORT-CSV: a mapping file (drawing or table) written as a table.
int ExportMappingTable();
/// STRATMAP-IMPORT-CSV: a mapping file (table or drawing) written as a drawing.
int ImportMappingTable();
