/*
 * Keeps a shard's unit results in one file. The file starts with a 128-byte text header naming the
 * grid fingerprint, shard and row size, followed by one fixed-size slot per unit, each a 24-byte
 * seal and then the unit's rows. Rows are written into a slot as they arrive. Seal then reads them
 * back from the file, checks that each can be rebuilt, and writes the seal with a checksum over
 * the unit number and row bytes. Check and ForEachRow compare a slot with its seal and re-read it,
 * so a slot that changed or was cut short is reported with a reason instead of used.
 */
#include "scan/UnitStore.h"

#include "core/Utf8Path.h"
#include "scan/Checksum.h"

#include <bit>
#include <cstring>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace fs = std::filesystem;

namespace scan {

namespace {

// Rows and seals are copied to and from the file byte for byte, which keeps one layout only on a
// little-endian machine and for a StoredRow that memcpy can copy.
static_assert(std::endian::native == std::endian::little, "the store is written little-endian as it lies in memory");
static_assert(std::is_trivially_copyable_v<StoredRow>);

constexpr std::uint64_t kHeaderBytes = 128;
constexpr std::uint32_t kSealMark = 0x3155'4D52;  // "RMU1"

// Sits at the start of each slot. Readers accept a slot only when mark equals kSealMark and unit
// names the slot's own unit.
struct SlotSeal {
    std::uint32_t mark = 0;
    std::uint32_t reserved = 0;
    std::int64_t unit = -1;
    std::uint64_t checksum = 0;
};
static_assert(sizeof(SlotSeal) == 24);

constexpr std::int64_t kChunkRows = 8192;

std::string Header(const std::string& fingerprint, Shard shard, std::int64_t rows, std::size_t rowBytes) {
    std::string header = "raftmere-sim unit results 1\ngrid " + fingerprint + "\nshard " + std::to_string(shard.index) +
                         "/" + std::to_string(shard.count) + "\nrows " + std::to_string(rows) + " of " +
                         std::to_string(rowBytes) + " bytes\n";
    // Pads the text with newlines to kHeaderBytes, so the first slot always starts at byte 128.
    header.resize(kHeaderBytes, '\n');
    return header;
}

// "40 Lo points, 12 of them cholesterol", and with domains "in 3 domains, the largest of 30 points, ..."
std::string RowText(const StoredRow& row, bool domains) {
    std::string text = std::to_string(row.nLo) + " Lo points, " + std::to_string(row.mLoChol) + " of them cholesterol";
    if (!domains) return text;
    return text + ", in " + std::to_string(row.domains) + " domains, the largest of " + std::to_string(row.largest) +
           " points, sizes squared summing to " + std::to_string(row.sizeSquares) + ", spanning flags " +
           std::to_string(row.spans);
}

}  // namespace

std::uint64_t UnitStoreBytes(const ScanGrid& grid, std::int64_t units) {
    // Example: 10 rows of 32 bytes per unit make 24 + 320 = 344-byte slots, so 100 units take 128
    // + 34400 = 34528 bytes.
    return kHeaderBytes + static_cast<std::uint64_t>(units) *
                              (sizeof(SlotSeal) + static_cast<std::uint64_t>(RowsPerUnit(grid)) * StoredRowBytes(grid));
}

UnitStore::UnitStore(const fs::path& directory, const ScanGrid& grid, const std::string& fingerprint, Shard shard,
                     Mode mode)
    : m_Grid(grid), m_Shard(shard), m_Path(directory / kFileName), m_Rows(RowsPerUnit(grid)),
      m_RowBytes(StoredRowBytes(grid)), m_SlotBytes(sizeof(SlotSeal) + static_cast<std::uint64_t>(m_Rows) * m_RowBytes) {
    try {
        m_File.emplace(m_Path, mode == Mode::Read     ? StoreFile::Mode::Read
                               : mode == Mode::Create ? StoreFile::Mode::Create
                                                      : StoreFile::Mode::Update);
    } catch (const NotRegularFileError& error) {
        throw std::runtime_error("\"" + Utf8FromPath(m_Path) + "\" is " + error.Kind() + ", not a regular file.");
    } catch (const StoreFileError& error) {
        Fail(error);
    }
    const std::string expected = Header(fingerprint, shard, m_Rows, m_RowBytes);
    // An empty file opened for writing gets the header and is taken as a fresh store. An empty
    // file opened in Read mode falls through and fails the header check below.
    if (Guarded([&] { return m_File->Size(); }) == 0 && mode != Mode::Read) {
        Guarded([&] { m_File->WriteAt(expected.data(), expected.size(), 0); });
        return;
    }
    std::string header(kHeaderBytes, '\0');
    // All 128 bytes must match, so any change of fingerprint, shard, rows per unit or row width
    // refuses the file.
    if (m_File->ReadAt(header.data(), header.size(), 0) != header.size() || header != expected) {
        throw std::runtime_error("\"" + Utf8FromPath(m_Path) + "\" does not hold the results of this scan (its header "
                                 "names another grid, shard or size).");
    }
}

std::uint64_t UnitStore::Offset(std::int64_t unit) const {
    // The slot index comes from the shard's PlaceOf; each slot takes m_SlotBytes, starting right
    // after the header.
    return kHeaderBytes + static_cast<std::uint64_t>(m_Shard.PlaceOf(unit)) * m_SlotBytes;
}

void UnitStore::Fail(const StoreFileError& error) const {
    throw std::runtime_error("The scan's results \"" + Utf8FromPath(m_Path) + "\" " + error.Failed() + ": " +
                             error.Reason() + ".");
}

void UnitStore::WriteRows(std::int64_t unit, std::int64_t firstRow, std::span<const StoredRow> rows) {
    // Refuses rows that would spill past the unit's slot: with 100 rows per unit, a firstRow of 96
    // allows at most 4 rows.
    if (firstRow < 0 || firstRow + static_cast<std::int64_t>(rows.size()) > m_Rows) {
        throw std::logic_error("rows beyond their unit's slot");
    }
    std::vector<char> bytes(rows.size() * m_RowBytes);
    // Copies the first m_RowBytes bytes of each StoredRow, so the width on disk is the one the
    // grid gives.
    for (std::size_t i = 0; i < rows.size(); ++i) std::memcpy(bytes.data() + i * m_RowBytes, &rows[i], m_RowBytes);
    const std::uint64_t offset = Offset(unit) + sizeof(SlotSeal) + static_cast<std::uint64_t>(firstRow) * m_RowBytes;
    // The write skips the seal, which only Seal writes.
    Guarded([&] { m_File->WriteAt(bytes.data(), bytes.size(), offset); });
}

std::string UnitStore::ReadRows(std::int64_t unit, std::uint64_t& checksum,
                                const std::function<void(const UnitRow&)>* row) const {
    Checksum sum;
    // The unit number goes into the checksum ahead of the rows, so the checksum covers it as well.
    sum.Add(&unit, sizeof unit);
    const UnitRowBuilder builder(m_Grid, unit);
    std::vector<char> chunk(static_cast<std::size_t>(std::min(m_Rows, kChunkRows)) * m_RowBytes);
    UnitRow rebuilt;
    for (std::int64_t first = 0; first < m_Rows; first += kChunkRows) {
        // Example: 20000 rows are read as 8192, 8192 and 3616.
        const auto count = static_cast<std::size_t>(std::min(kChunkRows, m_Rows - first));
        const std::size_t bytes = count * m_RowBytes;
        const std::uint64_t offset = Offset(unit) + sizeof(SlotSeal) + static_cast<std::uint64_t>(first) * m_RowBytes;
        // A short read returns a reason and leaves checksum untouched.
        if (m_File->ReadAt(chunk.data(), bytes, offset) != bytes) return "its results in " + std::string(kFileName) + " are cut short";
        sum.Add(chunk.data(), bytes);
        for (std::size_t i = 0; i < count; ++i) {
            StoredRow stored;
            std::memcpy(&stored, chunk.data() + i * m_RowBytes, m_RowBytes);
            if (!builder.Rebuild(first + static_cast<std::int64_t>(i), stored, rebuilt)) {
                // Row numbers in the message count from 1.
                return "row " + std::to_string(first + static_cast<std::int64_t>(i) + 1) + " holds counts the "
                       "simulation cannot give (" + RowText(stored, m_Grid.domains) + ")";
            }
            // row sees each rebuilt row as soon as it passes, before later chunks and the final
            // checksum are checked.
            if (row) (*row)(rebuilt);
        }
    }
    checksum = sum.Value();
    return {};
}

std::uint64_t UnitStore::Seal(std::int64_t unit) {
    std::uint64_t checksum = 0;
    // Checks the rows as they now lie in the file, not as they were passed to WriteRows, so the
    // seal vouches for what is on disk.
    const std::string problem = ReadRows(unit, checksum, nullptr);
    if (!problem.empty()) {
        throw std::runtime_error("The scan's results \"" + Utf8FromPath(m_Path) + "\" lost unit " + std::to_string(unit) +
                                 ": " + problem + ".");
    }
    const SlotSeal seal{kSealMark, 0, unit, checksum};
    // The seal is written only after every row has rebuilt, so a sealed slot has passed that check
    // at least once.
    Guarded([&] { m_File->WriteAt(&seal, sizeof seal, Offset(unit)); });
    return checksum;
}

std::string UnitStore::Check(std::int64_t unit, std::uint64_t checksum) const {
    SlotSeal seal;
    // The cheap tests of the seal come first; only then are all rows re-read and the checksum
    // recomputed.
    if (m_File->ReadAt(&seal, sizeof seal, Offset(unit)) != sizeof seal || seal.mark != kSealMark) {
        return "its results are not in " + std::string(kFileName);
    }
    if (seal.unit != unit) return "its place in " + std::string(kFileName) + " holds unit " + std::to_string(seal.unit);
    // First the seal's checksum must equal the given one, then the rows must still produce it. The
    // two messages tell another run's seal apart from rows altered after sealing.
    if (seal.checksum != checksum) return "its results in " + std::string(kFileName) + " are of another run";
    std::uint64_t actual = 0;
    std::string problem = ReadRows(unit, actual, nullptr);
    if (!problem.empty()) return problem;
    if (actual != checksum) return "its results in " + std::string(kFileName) + " have changed since it finished";
    return {};
}

std::uint64_t UnitStore::SealedChecksum(std::int64_t unit) const {
    SlotSeal seal;
    // Only a short read fails here; the mark and unit are not tested.
    if (m_File->ReadAt(&seal, sizeof seal, Offset(unit)) != sizeof seal) {
        throw std::runtime_error("The scan's results \"" + Utf8FromPath(m_Path) + "\" cannot be read: unit " +
                                 std::to_string(unit) + " is cut short.");
    }
    return seal.checksum;
}

void UnitStore::ForEachRow(std::int64_t unit, const std::function<void(const UnitRow&)>& row) const {
    SlotSeal seal;
    std::uint64_t checksum = 0;
    std::string problem;
    // Mark and unit are tested here, but no outside checksum: the rows are compared only with the
    // seal's own.
    if (m_File->ReadAt(&seal, sizeof seal, Offset(unit)) != sizeof seal || seal.mark != kSealMark || seal.unit != unit) {
        problem = "it is not sealed";
    } else {
        problem = ReadRows(unit, checksum, &row);
        if (problem.empty() && checksum != seal.checksum) problem = "its rows do not match their checksum";
    }
    // Thrown before the tables are put in place, so a table never holds rows that changed.
    if (!problem.empty()) {
        throw std::runtime_error("The scan's results \"" + Utf8FromPath(m_Path) + "\" changed while being read: unit " +
                                 std::to_string(unit) + ": " + problem + ". Run the same command with --resume.");
    }
}

void UnitStore::Sync() {
    // Runs through Guarded, so a failing flush is reported with the file's name.
    Guarded([&] { m_File->Sync(); });
}

}  // namespace scan
