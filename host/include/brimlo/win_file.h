// win_file.h - files of the desktop platform, opened by path and read
// through a handle: enough to open a file for reading and read its bytes.
#pragma once

#include "brimlo/win_types.h"

using HANDLE = void*;
struct SECURITY_ATTRIBUTES;
using LPSECURITY_ATTRIBUTES = SECURITY_ATTRIBUTES*;
struct OVERLAPPED;
using LPOVERLAPPED = OVERLAPPED*;

#ifndef INVALID_HANDLE_VALUE
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))
#endif

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD FILE_SHARE_READ = 0x1u;
inline constexpr DWORD OPEN_EXISTING = 3u;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80u;
inline constexpr DWORD FILE_FLAG_SEQUENTIAL_SCAN = 0x08000000u;

/// Opens an existing file for reading (GENERIC_READ, OPEN_EXISTING; the share
/// mode, attributes and flags are accepted and change nothing). Security
/// attributes and a template file must be null. INVALID_HANDLE_VALUE when the
/// file is missing, is a folder or cannot be read, or for another access or
/// creation mode.
HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile);

/// Reads up to toRead bytes at the file position into buffer; *read (when not
/// null) says how many came, 0 at the end of the file. FALSE for a handle
/// CreateFileW did not give, an overlapped read or a failed read.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED overlapped);

/// Closes a handle of CreateFileW; FALSE for any other (or one closed already).
BOOL CloseHandle(HANDLE object);
