// release_signatures.h - the release signatures of older binary drawing
// files, which tell a refused drawing of such a release from any other file.
#pragma once

inline constexpr int kReleaseSignatureCount = 24;

/// The signatures, oldest release first: five or six ASCII characters that
/// a binary drawing file carries in its first six bytes.
extern const char* const g_releaseSignatures[kReleaseSignatureCount];

/// The table entry that the zero-terminated first bytes of a file equal, or
/// null when they equal none.
const char* FindReleaseSignature(const char* head);
