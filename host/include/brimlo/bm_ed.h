// bm_ed.h - the editor services a module calls: system variables, commands,
// the command line, file search, selection sets, display updates, reports
// and host-allocated strings.
#pragma once

#include <cstddef>
#include <cstdint>

#include "brimlo/bm_db_object_id.h"
#include "brimlo/brim_status.h"
#include "brimlo/resbuf.h"

/// The name of an entity or a selection set, as the editor hands it out.
using bm_name = std::int64_t[2];

/// Reads a system variable into result (strings malloc'ed; release them with
/// brim_free). RTNORM, or RTERROR for an unknown name.
int bmedGetVar(const wchar_t* name, resbuf* result);
/// Sets a system variable. RTNORM; RTERROR for an unknown or read-only name,
/// a value of the wrong type or out of range.
int bmedSetVar(const wchar_t* name, const resbuf* value);

/// Runs a command with its inputs: pairs of type code and value (RTSTR with
/// a wide string, RTSHORT/RTLONG with an int, RTREAL with a double), ended by
/// RTNONE. RTNORM when the command ran; RTERROR for an unknown command,
/// RTCAN when it failed.
int bmedCommandS(int firstType, ...);

/// Searches a file: an absolute path as it is, else in the current drawing's
/// folder, then along the support path, then among the loaded modules (by
/// their file names). The full path goes into result (at most
/// resultChars - 1 characters). RTNORM or RTERROR.
int bmedFindFile(const wchar_t* fileName, wchar_t* result, std::size_t resultChars);
/// The folders bmedFindFile looks in for fileName, in the order it looks,
/// separated by "; ", for a message that the file was not found; a string
/// to release with brim_free. RTNORM, or RTERROR outside a host session.
int bmedFindFileFolders(const wchar_t* fileName, wchar_t** folders);

/// printf to the command line; %s takes a wide string. Returns the
/// characters printed.
int bmutPrintf(const wchar_t* format, ...);

/// Selection sets. Mode "_X" (or "X") selects every entity of the drawing
/// (model space, layouts and block definitions not included) that passes the
/// filter: group 8 items match the layer name (wildcards allowed).
int bmedSSGet(const wchar_t* mode, const void* point1, const void* point2, const resbuf* filter, bm_name selection);
int bmedSSLength(const bm_name selection, std::int32_t* length);
int bmedSSName(const bm_name selection, std::int32_t index, bm_name entity);
int bmedSSFree(const bm_name selection);
/// The object id behind an entity name.
Brim::ErrorStatus bmdbGetObjectId(BmDbObjectId& id, const bm_name entity);
Brim::ErrorStatus bmdbGetAdsName(bm_name entity, BmDbObjectId id);
/// Regenerates an entity's graphics. RTNORM or RTERROR.
int bmdbEntUpd(const bm_name entity);

/// Makes changes of layer states visible in the current drawing.
Brim::ErrorStatus applyCurDwgLayerTableChanges();
/// Asks the user interface to redraw.
void bmedUpdateDisplay();

/// A distance as text in the drawing's linear units (-1: LUNITS) and
/// precision (-1: LUPREC); at most bufferChars - 1 characters. RTNORM.
int bmdbRToS(double value, int unit, int precision, wchar_t* buffer, std::size_t bufferChars);
/// An angle in radians as text in the angular units (-1: AUNITS, AUPREC).
int bmdbAngToS(double value, int unit, int precision, wchar_t* buffer, std::size_t bufferChars);

/// The host's fatal-error report: written to the command line and to the
/// error stream, and counted; the host keeps running.
void bmrx_abort(const wchar_t* format, ...);
/// A failure report of the drawing database, written the same way.
void bmdbFail(const wchar_t* message);

/// A malloc'ed copy of the text, for brim_free.
Brim::ErrorStatus bmutNewString(const wchar_t* text, wchar_t*& copy);
void brim_free(void* memory);

/// The host's file dialog. Flags: 1 ask for a file to write, 4096 several
/// files. RTNORM with the chosen paths as an RTSTR chain in *result (release
/// with bmutRelRb), RTCAN when cancelled, RTERROR without a user interface.
int bmedGetFileNavDialog(const wchar_t* title, const wchar_t* defaultName, const wchar_t* extensions,
                         const wchar_t* dialogName, int flags, resbuf** result);
/// Opens the help at a topic. RTNORM, or RTERROR without a user interface.
int bmedHelp(const wchar_t* helpFile, const wchar_t* topic, int command);
