/*
 * Decides whether a scan's --out directory can take it, before the scan writes anything.
 * CheckScanFolder accepts an empty listing. It refuses other files when there is no journal, and
 * refuses a journal when --resume is not given. With --resume, CheckResumedFolder refuses the
 * folder for any of these: a foreign file under a scan name, a journal header that cannot be read,
 * a grid fingerprint that differs, another shard, or a journal larger than this shard's units
 * allow. Every refusal is thrown as a Refusal that says what to do instead.
 */
#include "scan/ScanFolderCheck.h"

#include "core/Utf8Path.h"
#include "scan/Checksum.h"
#include "scan/Refusal.h"
#include "scan/ScanDirectory.h"
#include "scan/ScanJournal.h"

#include <optional>
#include <stdexcept>

namespace scan {

namespace fs = std::filesystem;

namespace {

// A folder that holds a scan of this grid and shard, and a record no longer than such a scan's.
void CheckResumedFolder(const ScanRequest& request, const ScanGrid& grid) {
    const fs::path& out = request.out;
    if (const std::string foreign = ForeignFileInScanFolder(out); !foreign.empty()) {
        throw Refusal("--resume: " + foreign + "; a scan folder holds only the regular files the scan writes. "
                      "Remove it, or start the scan afresh in another directory.");
    }
    // The header may be absent even though the journal is there. A runtime_error while reading it
    // becomes a Refusal that carries the reader's own message.
    std::optional<JournalHeader> header;
    try {
        header = ScanJournal::ReadHeader(out);
    } catch (const std::runtime_error& error) {
        throw Refusal(std::string("--resume: ") + error.what() + " Start the scan afresh in another directory.");
    }
    const std::string fingerprint = Fingerprint(grid.text);
    std::string copied;
    // The grid copy is read only when the journal gives no header, and links are refused. When
    // both are missing, copied stays empty and no fingerprint comparison can refuse the folder.
    if (!header && fs::exists(out / kGridCopy)) {
        copied = Fingerprint(ReadGridText(out / kGridCopy, FileOpening::Links::Refuse));
    }
    if ((header && header->fingerprint != fingerprint) || (!copied.empty() && copied != fingerprint)) {
        throw Refusal("--resume: \"" + Utf8FromPath(out) + "\" holds a scan of another grid (its " + kGridCopy +
                      " differs from \"" + request.gridPath + "\").");
    }
    // Both the index and the count must match. A journal of the same grid split another way is not
    // resumed.
    if (header && (header->shard.index != request.shard.index || header->shard.count != request.shard.count)) {
        throw Refusal("--resume: \"" + Utf8FromPath(out) + "\" holds shard " + ShardText(header->shard) + ", not " +
                      ShardText(request.shard) + ".");
    }
    // Refused here, before anything is written, rather than when the records are read.
    const fs::path journal = out / ScanJournal::kFileName;
    // The bound comes from this shard's own unit count, not the whole grid's. If file_size fails,
    // sizeError is set and the check is skipped, because only a size that was actually read can
    // exceed the bound.
    const std::int64_t units = request.shard.UnitsOf(UnitCount(grid));
    const std::uint64_t largest = ScanJournal::LargestFile(units);
    std::error_code sizeError;
    if (const std::uintmax_t size = fs::file_size(journal, sizeError); !sizeError && size > largest) {
        throw Refusal("--resume: the scan record \"" + Utf8FromPath(journal) + "\" is " + std::to_string(size) +
                      " bytes, more than the record of this scan's " + std::to_string(units) + " units can be (" +
                      std::to_string(largest) + "). Start the scan afresh in another directory.");
    }
}

}  // namespace

void CheckScanFolder(const ScanRequest& request, const ScanGrid& grid) {
    const OutDirectory found = InspectOutDirectory(request.out);
    if (!found.holdsJournal) {
        if (found.entries.empty()) return;
        throw Refusal("--out \"" + Utf8FromPath(request.out) + "\" holds files that are not of this scan (" +
                      ListNames(found.entries) + "); give a new or empty directory.");
    }
    // A folder that holds a journal is never reused silently; --resume must be given explicitly.
    if (!request.resume) {
        throw Refusal("\"" + Utf8FromPath(request.out) + "\" already holds a scan (" + ScanJournal::kFileName +
                      "); add --resume to continue it, or choose another directory.");
    }
    CheckResumedFolder(request, grid);
}

}  // namespace scan
