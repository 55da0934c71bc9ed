#pragma once

#include <mutex>
#include <set>
#include <string>

// What ReplacingFile.cpp and the system's half (ReplacingFilePosix.cpp, ReplacingFileWindows.cpp)
// share: the named temporaries that exist now, and the system calls the common half needs.

// Named temporaries that exist now, and whether the process is ending on a signal (Ctrl+C on
// Windows). Never destroyed, so that a signal during the program's exit still finds it.
struct PendingFiles {
    std::mutex mutex;  // also held while a commit renames, so a signal waits for it
    std::set<std::string> names;
    bool exiting = false;
};
PendingFiles& Pending();

// "<target>.partial-<pid>-<n>", a name no other temporary of this process has had.
std::string UniqueTemporaryName(const std::string& target);

// Forgets the named temporary `name` and removes it, unless DiscardAllForExit did already;
// leaves `name` empty.
void DiscardTemporary(std::string& name);

// "The <description> "<target>" <what>: <reason>."
[[noreturn]] void ThrowFileError(const std::string& description, const std::string& target, const char* what,
                                 const std::string& reason);

// The system's half.
unsigned long ThisProcessId();
void RemoveFile(const std::string& name);
