// drawing_files.cpp - a drawing's file: its lock, its state on disk, saving.
#include "editor/drawing_files.h"

#include "brimlo/win_messages.h"
#include "dxf/names.h"
#include "editor/session.h"
#include "support/file_io.h"
#include "support/text.h"

namespace brimlo::editor {

namespace {

/// Takes the lock of file for a document that does not hold it yet.
/// kHeld leaves who holds it in holder; a lock taken over is noted.
io::FileLock::Result take_lock(const std::string& file, std::optional<io::FileLock>& lock, std::wstring& holder,
                               std::wstring& note) {
  // The lock layer works in narrow strings, so the holder's name is widened here once for both the
  // refusal and the note.
  std::string who;
  io::FileLock::Result result = io::FileLock::take(file, lock, who);
  holder = text::widen(who);
  // A takeover still counts as success: callers refuse only on kHeld and report a non-empty note.
  if (result == io::FileLock::Result::kTakenOver)
    note = L"took over the lock of " + holder + L", which has ended";
  return result;
}

std::wstring held_by(const std::wstring& holder) { return L"it is open in another brimlo (" + holder + L")"; }

/// True when the file is the one the document was read from or last saved
/// as, and some program has changed it since.
bool changed_on_disk(Document& doc, const std::string& file) {
  // An empty known.file means nothing on disk is tracked yet. Saving under another name also gives
  // false, since the stamp describes the known file only.
  const Document::DiskState& known = doc.disk_state();
  return !known.file.empty() && known.file == file && io::stamp_of(file) != known.stamp;
}

}  // namespace

bool claim_file(const std::wstring& shown, const std::wstring& full, FileClaim& claim, std::wstring& error) {
  std::string file = text::narrow(full);
  // This check comes before the lock, so a path that is refused never gets one.
  if (std::optional<std::string> why = io::unreadable_reason(file)) {
    error = shown + L" " + text::widen(*why);
    return false;
  }
  // Links are resolved first, so a drawing reached through a link and through its real path is
  // claimed under one lock.
  claim.disk.file = io::final_path(file);
  std::wstring holder;
  if (take_lock(claim.disk.file, claim.lock, holder, claim.note) == io::FileLock::Result::kHeld)
    claim.locked_by = holder;
  // The stamp is taken after the lock and before the caller reads the content. A write by another
  // program during the read then shows as a changed stamp at the next save, instead of passing for
  // the state that was read.
  claim.disk.stamp = io::stamp_of(claim.disk.file);
  return true;
}

// The claim comes by value and is moved from; assigning its lock drops the one the document had,
// even when the claim carries none.
void give_claim(Document& document, FileClaim claim) {
  document.lock() = std::move(claim.lock);
  document.locked_by() = std::move(claim.locked_by);
  document.disk_state() = std::move(claim.disk);
}

bool save_document(Session& s, Document& doc, const std::wstring& path, std::wstring& reason) {
  const std::wstring full = full_path(path);
  // full stays as the user named it, for messages and the document's path, while file has its
  // links resolved and is what locks and stamps are compared by.
  const std::string file = io::final_path(text::narrow(full));
  auto refuse = [&](const std::wstring& why) {
    reason = L"cannot save " + full + L": " + why;
    return false;
  };
  // A new lock stays local until the write has succeeded, so each refusal below leaves the
  // document with its old lock, path and disk state.
  std::optional<io::FileLock> lock;
  std::wstring holder, note;
  // A document that already holds this file's lock must not ask for it again, so an ordinary
  // repeat save skips take_lock and lock stays empty.
  if (!(doc.lock() && doc.lock()->file() == file) &&
      take_lock(file, lock, holder, note) == io::FileLock::Result::kHeld)
    return refuse(held_by(holder));
  if (!note.empty()) s.console().report(L"brimlo: " + full + L": " + note);
  // Without a user interface nobody can agree to the replacement, so a changed file is refused.
  if (changed_on_disk(doc, file) && !(s.ui() && s.ui()->confirm_replace_changed(full) == IDYES))
    return refuse(L"it has changed on disk since it was opened, and was not replaced");
  Brim::ErrorStatus status;
  {
    // Both guards last only for this block: the backup setting covers this one write, and what
    // saveAs touches in the database is not recorded as an undo step.
    io::KeepBackups backups(s.backups());
    UndoJournal::Suspend not_a_change(doc.undo());
    status = doc.db().saveAs(full.c_str());
  }
  if (status != Brim::eOk) {
    bool file_failure = status == Brim::eFileWriteError || status == Brim::eFileAccessErr;
    return refuse(file_failure ? text::widen(io::last_failure()) : std::wstring(brimErrorStatusText(status)));
  }
  // lock is set only when a different file was locked above; moving it in lets go of the old
  // file's lock.
  if (lock) {
    doc.lock() = std::move(lock);
    doc.locked_by().clear();
  }
  doc.set_path(full);
  doc.mark_saved();
  // Stamped after the write, so that the next save does not take this one for another program's
  // change.
  doc.disk_state() = {file, io::stamp_of(file)};
  std::wstring real = text::widen(file);
  std::wstring line = L"\nSaved " + full;
  if (real != full) line += L" (the file it links to, " + real + L")";
  // Saving writes the current release only: a drawing read from an older one says so.
  const std::string& release = doc.read_release();
  if (!release.empty() && release != dxf::names::kCurrentRelease) {
    line += L" as DXF 2018 (" + text::widen(std::string(dxf::names::kCurrentRelease)) + L"); it was " +
            text::widen(release);
    // The conversion is announced once: the next save finds the current release here and stays
    // silent.
    doc.set_read_release(std::string(dxf::names::kCurrentRelease));
  }
  s.console().print(line + L"\n");
  return true;
}

// Nothing is written here. The document only changes which file it owns, and on refusal it is left
// as it was.
bool retarget_document(Session& s, Document& doc, const std::wstring& path, std::wstring& reason) {
  const std::wstring full = full_path(path);
  const std::string file = io::final_path(text::narrow(full));
  std::optional<io::FileLock> lock;
  std::wstring holder, note;
  if (take_lock(file, lock, holder, note) == io::FileLock::Result::kHeld) {
    reason = full + L": " + held_by(holder);
    return false;
  }
  if (!note.empty()) s.console().report(L"brimlo: " + full + L": " + note);
  doc.lock() = std::move(lock);
  doc.locked_by().clear();
  doc.set_path(full);
  // This records what is at the path now, so a change made there before the later save is noticed
  // by changed_on_disk.
  doc.disk_state() = {file, io::stamp_of(file)};
  return true;
}

}  // namespace brimlo::editor
