/*
 * Holds the part of ReplacingFile that does not depend on the system: a process-wide registry of
 * named temporaries, their unique names, error messages and the group commit. CommitTogether calls
 * Prepare on every uncommitted file, then renames each with PutInPlace under the registry's mutex.
 * It releases the whole group on any failure and calls Finish only after every rename succeeded.
 * DiscardAllForExit takes that same mutex and never releases it, so a commit under way completes
 * and every later one fails.
 */
#include "core/ReplacingFile.h"

#include "core/PendingTemporaries.h"

#include <atomic>

PendingFiles& Pending() {
    // Never deleted, so the registry is still there for calls made during static destruction.
    static PendingFiles* pending = new PendingFiles;
    return *pending;
}

std::string UniqueTemporaryName(const std::string& target) {
    static std::atomic<unsigned> counter{0};
    // A name such as "out.csv.partial-4242-0", then "-1", distinct within the process; callers
    // still retry when the name exists.
    return target + ".partial-" + std::to_string(ThisProcessId()) + "-" + std::to_string(counter++);
}

void DiscardTemporary(std::string& name) {
    if (name.empty()) return;
    PendingFiles& pending = Pending();
    std::lock_guard lock(pending.mutex);
    // Removes the file only while it is still registered, leaving alone a temporary already
    // renamed into place or removed on exit.
    if (pending.names.erase(name) != 0) RemoveFile(name);
    name.clear();
}

void ThrowFileError(const std::string& description, const std::string& target, const char* what,
                    const std::string& reason) {
    throw ReplacingFileError("The " + description + " \"" + target + "\" " + what + ": " + reason + ".");
}

void ReplacingFile::Commit() { CommitTogether({this}); }

void ReplacingFile::CommitTogether(const std::vector<ReplacingFile*>& given) {
    std::vector<ReplacingFile*> files;
    for (ReplacingFile* file : given) {
        if (!file->m_bCommitted) files.push_back(file);
    }
    try {
        for (ReplacingFile* file : files) file->Prepare();
        PendingFiles& pending = Pending();
        std::lock_guard lock(pending.mutex);
        for (ReplacingFile* file : files) {
            // Checked for each file under the lock, so an exit that began before the lock was
            // taken stops the whole group.
            if (pending.exiting) file->FailExiting("cannot be written");
            file->PutInPlace();
        }
    } catch (...) {
        // Nothing of the group may follow: its files named beside their targets go now.
        for (ReplacingFile* file : files) file->Release();
        throw;
    }
    // Runs only once every rename has succeeded.
    for (ReplacingFile* file : files) file->Finish();
}

void ReplacingFile::FailHeld() const {
    throw ReplacingFileError("The " + m_Description + " \"" + m_Target +
                             "\" cannot be created: another program holds it open. Close it there and run again.");
}

void ReplacingFile::WriteWhole(const std::string& target, std::string_view bytes, const std::string& description) {
    ReplacingFile file(target, description);
    file.Write(bytes);
    file.Commit();
}

void ReplacingFile::DiscardAllForExit() {
    PendingFiles& pending = Pending();
    pending.mutex.lock();  // never released: the process ends
    pending.exiting = true;
    // On Windows shared for deletion when opened, so they go now although still open.
    for (const std::string& name : pending.names) RemoveFile(name);
    pending.names.clear();
}
