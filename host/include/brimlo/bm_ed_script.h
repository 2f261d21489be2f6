// bm_ed_script.h - the scripting bridge: functions that a module defines in
// a drawing's script namespace, their arguments and results.
#pragma once

#include "brimlo/resbuf.h"

/// Return codes of a module function.
#define RSRSLT 1  ///< a result was set
#define RSERR 3   ///< failed; no result

/// Defines a script function in the current drawing, for the calling module,
/// with a function code of the module's choice. RTNORM, or RTERROR for an
/// empty name or a name a built-in holds.
int bmedDefun(const wchar_t* name, short functionCode);
/// Attaches the body run for a function code of the calling module.
int bmedRegFunc(int (*body)(), int functionCode);
/// Removes the definition from the current drawing. RTNORM or RTERROR.
int bmedUndef(const wchar_t* name, short functionCode);
/// The function code of the running function.
int bmedGetFunCode();

/// The arguments of the running function; owned by the host.
resbuf* bmedGetArgs();
int bmedRetT();
int bmedRetNil();
int bmedRetVoid();
int bmedRetInt(int value);
int bmedRetReal(double value);
int bmedRetStr(const wchar_t* text);
/// The result as a copy of a chain.
int bmedRetVal(const resbuf* value);
