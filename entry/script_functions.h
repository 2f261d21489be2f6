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
