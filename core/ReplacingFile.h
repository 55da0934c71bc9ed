#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A file that is either its old self or the whole new content, never a fragment.
//
//   ReplacingFile out(path, "CSV file");   // opens; throws ReplacingFileError
//   out.Write(bytes);                      // as often as needed
//   out.Commit();                          // only now does `path` change
//
// Destroying the object before Commit discards what was written and leaves `path` as it was.
// Several files are put in place as one change with CommitTogether.
//
// A regular file, or a name that does not exist yet, is written beside the target: to an
// unnamed file in the same directory (O_TMPFILE; where the file system lacks it, a named
// "<name>.partial-<pid>-<n>" that is removed on failure), flushed to disk, named so, and put in
// place by rename on Commit. A process killed between naming and renaming (kill -9 during a
// commit) leaves the named file; the next ReplacingFile of the same target removes every such
// leftover whose process is gone and that no one holds locked (each writer locks its new file
// before it has a name). A symbolic link is followed: its target file is replaced and the link
// stays. An earlier file under the target's name is locked with flock while the object lives,
// and the new file carries the lock once committed: a second writer of the same file is refused
// instead of waiting. (Two writers of a name that does not exist yet both go ahead; the later commit
// wins, and each file is whole.)
//
// Devices, FIFOs and other files that are not regular are written in place: never truncated,
// renamed or removed. A FIFO with no reader is refused at once instead of blocking.
//
// What does not depend on the system is in ReplacingFile.cpp; the system's calls are in
// ReplacingFilePosix.cpp and ReplacingFileWindows.cpp.
//
// On Windows (ReplacingFileWindows.cpp) names are UTF-8. The new file is always a named
// "<name>.partial-<pid>-<n>" (leftovers of killed processes removed alike, those whose process
// has ended and that no one holds locked), flushed (FlushFileBuffers) and put in place with
// MoveFileExW; the earlier file and then the new one are held with LockFileEx; a read-only
// file, or one that another program holds open without letting it be replaced, is refused
// before anything is written, and found again before a commit renames anything. Devices (NUL, CON, COM1) and pipes
// are written in place. Links are not followed.
class ReplacingFile {
public:
    // What may stand under the target's name: for a file the user names, anything above; for a
    // file of a folder the program keeps (a scan's tables and plots), a regular file or nothing,
    // anything else refused before a byte is written, a link never followed.
    enum class Target { AnyFile, RegularOnly };

    // `description` names the file in messages: "The <description> "<target>" cannot be ...".
    explicit ReplacingFile(std::string target, std::string description = "file", Target kind = Target::AnyFile);
    ~ReplacingFile();  // discards, unless committed; releases the lock
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    void Write(std::string_view bytes);  // before Commit only
    // Flushes to disk and puts the new content in place of the target. The file stays open and
    // locked until the object is destroyed. After a failure a regular target is as it was.
    void Commit();

    // Puts several files in place as one change. Each is first flushed to disk and named beside
    // its target, where a failure still leaves every target as it was; then all are renamed over
    // their targets under the lock that a process ending on a signal waits for, so that an
    // interrupt finds either none or all of them in place. (Only a rename failing after another
    // succeeded, which takes an I/O error or a file system turned read-only in between, leaves
    // the earlier ones replaced.)
    static void CommitTogether(const std::vector<ReplacingFile*>& files);

    // The bytes written so far, read back from the new file (not for a file written in place).
    std::string WrittenBytes() const;

    // True for a device, FIFO or the like, which gets the bytes directly.
    bool WritesInPlace() const { return m_bInPlace; }
    // Whether a ReplacingFile of `target` would write it in place, found without opening it:
    // false for a regular file, a folder, and a name that does not exist yet.
    static bool WritesInPlaceAt(const std::string& target);

    // The whole of `bytes` as the new content of `target`, in one call.
    static void WriteWhole(const std::string& target, std::string_view bytes,
                           const std::string& description = "file");

    // Fails like the constructor when the target could not be opened now, without touching it;
    // checks a FIFO or device only for write permission (opening it would be seen by a reader).
    static void CheckWritable(const std::string& target, const std::string& description = "file");

    // The file that writing `path` would replace: symbolic links of the last component followed
    // as far as they lead (a dangling link names the file it would create). Throws
    // ReplacingFileError for a loop of links.
    static std::string ResolveTarget(const std::string& path);

    // For a process about to end on a signal: removes the named temporaries of every open
    // ReplacingFile and keeps any from being committed from now on. Waits for a commit under way.
    static void DiscardAllForExit();

    // Uses named temporaries even where unnamed files work, as on file systems without them;
    // lets tests cover that way too.
    static void ForceNamedTemporaries(bool force);

private:
    void OpenInPlace(int openError);
    void OpenBeside(const std::string& resolved);
    void Prepare();
    void NameBeside();
    void PutInPlace();
    void Finish();
    [[noreturn]] void Fail(const char* what, int error) const;  // with the system's error code
    [[noreturn]] void FailExiting(const char* what) const;     // the process is ending on a signal
    [[noreturn]] void FailHeld() const;
    void Release();

    std::string m_Target;       // as given, for messages
    std::string m_Description;
    std::string m_Resolved;     // the file that is replaced
    std::string m_TempPath;     // the named temporary: when O_TMPFILE is not available, or once prepared
#ifdef _WIN32
    void* m_File = nullptr;     // HANDLE: what Write writes to
    void* m_Lock = nullptr;     // HANDLE: the earlier file, locked
#else
    int m_Fd = -1;              // what Write writes to
    int m_LockFd = -1;          // the earlier file, locked
    bool m_bEarlierFile = false;  // a regular file is there to be replaced
    unsigned m_Mode = 0;          // its permissions, owner and group
    unsigned m_Owner = 0;
    unsigned m_Group = 0;
#endif
    bool m_bInPlace = false;
    bool m_bPrepared = false;   // flushed and named beside the target
    bool m_bCommitted = false;
};

// What went wrong, for the user: the description, the path as given and the system's reason.
class ReplacingFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
