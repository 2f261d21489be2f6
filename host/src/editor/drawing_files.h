// drawing_files.h - a drawing's file: claimed under its lock before it is
// read, saved (asking first when another program changed it on disk), and
// changed to the file the drawing is to be saved as.
#pragma once

#include <optional>
#include <string>

#include "editor/document.h"

namespace brimlo::editor {

class Session;

/// What opening a drawing's file takes besides its content.
struct FileClaim {
  std::optional<io::FileLock> lock;
  std::wstring locked_by;  ///< who holds the lock when another program does
  Document::DiskState disk;
  std::wstring note;  ///< a lock taken over from a program that has ended
};

/// Before the file is read: refuses a path that names no readable file (a
/// folder, a FIFO, a device: nothing waits on them) with the reason, and
/// takes the file's lock. A lock another program holds is no refusal here:
/// the drawing then opens without it, and saving it is refused.
bool claim_file(const std::wstring& shown, const std::wstring& full, FileClaim& claim, std::wstring& error);
/// The claim goes to the document, once it is read.
void give_claim(Document& document, FileClaim claim);

/// Saves a drawing (it takes the new path). Refused when another brimlo
/// holds the file's lock, when the file is read-only, and when it changed on
/// disk since it was read or saved here unless the user interface answers to
/// replace it. With the session's backups on, the file as it was is kept as
/// NAME.bak first. False with the reason.
bool save_document(Session& session, Document& document, const std::wstring& path, std::wstring& reason);

/// Makes path the drawing's file, to be saved there later, and takes its
/// lock (the lock of the file it was read from goes): false with the reason
/// when another brimlo holds it.
bool retarget_document(Session& session, Document& document, const std::wstring& path, std::wstring& reason);

}  // namespace brimlo::editor
