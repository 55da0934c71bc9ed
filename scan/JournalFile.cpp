/*
 * Opens the journal's file for reading and writing, able to be renamed while open, either as a new
 * file or as one made when missing.
 */
#include "scan/JournalFile.h"

scan::RegularFile OpenJournalFile(const std::filesystem::path& path, JournalFile::Mode mode) {
    scan::FileOpening opening;
    opening.access = scan::FileOpening::Access::ReadWrite;
    opening.renamedWhileOpen = true;
    opening.creation =
        mode == JournalFile::Mode::CreateNew ? scan::FileOpening::Creation::New : scan::FileOpening::Creation::IfMissing;
    const char* failed = mode == JournalFile::Mode::CreateNew ? "created" : "written anew";
    try {
        return scan::RegularFile(path, opening);
    } catch (const JournalFileError& error) {
        // Keeps the system's reason but names the step that failed, "created" or "written anew".
        throw JournalFileError(failed, error.Reason());
    } catch (const std::runtime_error& error) {  // not a regular file
        throw JournalFileError(failed, error.what());
    }
}
