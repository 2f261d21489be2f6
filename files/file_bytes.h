// file_bytes.h - a whole file's bytes read, and written so that a failure
// leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>

#include "brimlo/afx_string.h"

/// The file's bytes; false when it cannot be read.
bool ReadFileBytes(const wchar_t* path, std::string& bytes);

/// Writes the bytes to a temporary file in the same folder and renames it
/// over the file. False with the reason when that fails; the old file stays.
bool ReplaceFileBytes(const wchar_t* path, std::string_view bytes, CString& reason);
