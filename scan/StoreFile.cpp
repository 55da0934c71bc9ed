/*
 * Opens the store's file, taking its access and creation rule from the mode; the per-system
 * sources do the reading, writing, sizing and syncing.
 */
#include "scan/StoreFile.h"

namespace scan {

namespace {

RegularFile OpenStoreFile(const std::filesystem::path& path, StoreFile::Mode mode) {
    FileOpening opening;
    opening.access = mode == StoreFile::Mode::Read ? FileOpening::Access::Read : FileOpening::Access::ReadWrite;
    // Read needs a file already there, Create needs none there, and Update takes the file there or
    // makes it.
    opening.creation = mode == StoreFile::Mode::Read     ? FileOpening::Creation::Existing
                       : mode == StoreFile::Mode::Create ? FileOpening::Creation::New
                                                         : FileOpening::Creation::IfMissing;
    return RegularFile(path, opening);
}

}  // namespace

StoreFile::StoreFile(const std::filesystem::path& path, Mode mode) : m_File(OpenStoreFile(path, mode)) {}

StoreFile::~StoreFile() = default;

}  // namespace scan
