// win_resources.h - reading resources of a loaded library by number.
#pragma once

#include "brimlo/win_types.h"

/// Copies string-table entry id of the library into buffer (at most
/// bufferMax - 1 characters and a terminator) and returns the characters
/// copied; 0 when the library or the entry does not exist.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax);
