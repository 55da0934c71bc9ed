#pragma once

#include "scan/ScanGrid.h"
#include "scan/ScanUnits.h"
#include "scan/StoreFile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace scan {

// The results of a scan's finished units on disk, in unit order whatever order they finished
// in: each unit of the shard has a slot of the same size at a place given by its number, holding
// what each of its rows stores (StoredRow) and a seal (its number and a checksum). A unit writes
// its rows into its slot as it computes them, so no unit holds its rows in memory, and the
// tables are written from here at the end.
class UnitStore {
public:
    static constexpr const char* kFileName = "unit-results.bin";
    enum class Mode {
        Create,  // a new file; fails when one is there
        Update,  // the file there (made when missing), to run more units into
        Read,    // the file there, read only
    };

    // Throws std::runtime_error naming the file: cannot be opened, or holds another scan.
    UnitStore(const std::filesystem::path& directory, const ScanGrid& grid, const std::string& fingerprint, Shard shard,
              Mode mode);

    // Thread-safe for different units.
    void WriteRows(std::int64_t unit, std::int64_t firstRow, std::span<const StoredRow> rows);
    // Reads the unit's rows back, checks them and seals its slot; returns the checksum. Throws
    // std::runtime_error when the rows are not whole or not ones the simulation can give.
    std::uint64_t Seal(std::int64_t unit);
    // Why the slot of `unit` is not the finished unit of `checksum`; empty when it is.
    std::string Check(std::int64_t unit, std::uint64_t checksum) const;
    // The checksum its seal holds; for a unit Check believes.
    std::uint64_t SealedChecksum(std::int64_t unit) const;
    // Every row of a unit that Check believes, rebuilt, in order.
    void ForEachRow(std::int64_t unit, const std::function<void(const UnitRow&)>& row) const;
    // Flushes what was written to disk.
    void Sync();

    std::uint64_t SlotBytes() const { return m_SlotBytes; }

private:
    std::uint64_t Offset(std::int64_t unit) const;
    // Reads the slot's rows in chunks, checking each; returns the checksum, or a reason.
    std::string ReadRows(std::int64_t unit, std::uint64_t& checksum,
                         const std::function<void(const UnitRow&)>* row) const;
    [[noreturn]] void Fail(const StoreFileError& error) const;
    // Runs a use of the file, its StoreFileError turned into the error that names the file.
    template <typename Use>
    auto Guarded(Use use) const {
        try {
            return use();
        } catch (const StoreFileError& error) {
            Fail(error);
        }
    }

    const ScanGrid& m_Grid;
    Shard m_Shard;
    std::filesystem::path m_Path;
    std::int64_t m_Rows;
    std::size_t m_RowBytes;  // of each row in the file
    std::uint64_t m_SlotBytes;
    std::optional<StoreFile> m_File;
};

// Bytes a store of `units` units of `grid` takes at most.
std::uint64_t UnitStoreBytes(const ScanGrid& grid, std::int64_t units);

}  // namespace scan
