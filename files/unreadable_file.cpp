// unreadable_file.cpp - the message for a file that the host refused, chosen
// by the release signature in the file's first bytes.
#include "files/unreadable_file.h"

#include "brimlo/bm_ed.h"
#include "brimlo/win_file.h"
#include "entry/resource_access.h"
#include "files/release_signatures.h"

namespace {

constexpr UINT kKnownReleaseRefused = 18;
constexpr UINT kKnownReleaseOtherStatus = 28;
constexpr UINT kNotADrawing = 37;

/// Up to the first six bytes of the file, zero-terminated; all zero when it
/// cannot be opened.
void ReadHead(const CString& path, char (&head)[7]) {
  for (char& c : head) c = 0;
  HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD read = 0;
  ReadFile(file, head, 6, &read, nullptr);
  CloseHandle(file);
}

}  // namespace

void ReportUnreadableFile(const CString& path, Brim::ErrorStatus es) {
  char head[7];
  ReadHead(path, head);
  if (FindReleaseSignature(head)) {
    if (es == Brim::eDwgBinaryNotSupported)
      bmutPrintf(LoadResourceString(kKnownReleaseRefused), path.GetString());
    else
      bmutPrintf(LoadResourceString(kKnownReleaseOtherStatus), path.GetString(), brimErrorStatusText(es));
    return;
  }
  CString message;
  message.Format(LoadResourceString(kNotADrawing).GetString(), path);
  // Printed as plain text: the path may hold a percent sign.
  bmutPrintf(L"%s", message.GetString());
  bmutPrintf(L"\n");
}
