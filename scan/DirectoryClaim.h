#pragma once

#ifndef _WIN32
#include "core/FileDescriptor.h"
#endif

#include <filesystem>

namespace scan {

// The output directory of a scan or merge, held for as long as one writes it: made when missing
// and locked, so that a second scan or merge of the same directory is refused instead of mixing
// its files in. Throws Refusal when another holds it, std::runtime_error when it cannot be
// made. The lock goes with the process, however it ends. One source per system:
// DirectoryClaimPosix.cpp locks the directory itself (flock); Windows cannot lock a directory,
// so DirectoryClaimWindows.cpp owns a mutex named after the directory's identity (volume and
// file index), which every claim of that directory, by any name, asks for.
class DirectoryClaim {
public:
    explicit DirectoryClaim(const std::filesystem::path& directory);
    ~DirectoryClaim();
    DirectoryClaim(const DirectoryClaim&) = delete;
    DirectoryClaim& operator=(const DirectoryClaim&) = delete;

private:
#ifdef _WIN32
    void* m_Mutex = nullptr;
#else
    FileDescriptor m_Fd;
#endif
};

}  // namespace scan
