#include "scan/ScanUnits.h"

#include <charconv>

namespace scan {

std::int64_t UnitCount(const ScanGrid& grid) {
    return grid.generator == PlacementGenerator::Pcg64 ? grid.SetCount() * grid.replicates : grid.SetCount();
}

ScanUnit UnitAt(const ScanGrid& grid, std::int64_t unit) {
    if (grid.generator == PlacementGenerator::Pcg64) {
        return {unit / grid.replicates + 1, static_cast<int>(unit % grid.replicates) + 1, 1};
    }
    return {unit + 1, 1, grid.replicates};
}

namespace {

constexpr std::string_view kStart = "unit";
constexpr std::string_view kStartWithDomains = "unit+domains";  // each row followed by its domains
constexpr std::string_view kEnd = "end";

template <typename T>
void Append(std::string& text, T value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    text += ' ';
    text.append(buffer, end);
}

class Fields {
public:
    explicit Fields(std::string_view line) : m_Rest(line) {}
    std::string_view Word() {
        const std::size_t space = m_Rest.find(' ');
        const std::string_view word = m_Rest.substr(0, space);
        m_Rest = space == std::string_view::npos ? std::string_view{} : m_Rest.substr(space + 1);
        return word;
    }
    template <typename T>
    bool Read(T& value) {
        const std::string_view word = Word();
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        return error == std::errc() && end == word.data() + word.size() && !word.empty();
    }
    bool AtEnd() const { return m_Rest.empty(); }

private:
    std::string_view m_Rest;
};

}  // namespace

std::string EncodeUnitRecord(const UnitRecord& record) {
    const bool domains = !record.rows.empty() && record.rows.front().domains.has_value();
    std::string text(domains ? kStartWithDomains : kStart);
    Append(text, record.unit);
    Append(text, record.rows.size());
    for (const ScanRow& row : record.rows) {
        const RunResult& r = row.result;
        Append(text, row.replicate);
        Append(text, r.Xc);
        for (std::int32_t count : {r.mDPPC, r.mChol, r.mLdDPPC, r.mLoDPPC, r.mLdChol, r.mLoChol, r.nLo}) Append(text, count);
        Append(text, r.mXLo);
        Append(text, r.AveMolVol);
        if (domains) {
            const DomainStats& d = *row.domains;
            for (std::int64_t value : {std::int64_t{d.loPoints}, std::int64_t{d.domains}, std::int64_t{d.largest},
                                       d.sizeSquares, std::int64_t{d.spansX}, std::int64_t{d.spansY}}) {
                Append(text, value);
            }
        }
    }
    text += ' ';
    text += kEnd;
    return text;
}

std::optional<UnitRecord> DecodeUnitRecord(std::string_view line) {
    Fields fields(line);
    UnitRecord record;
    std::size_t rows = 0;
    const std::string_view start = fields.Word();
    const bool domains = start == kStartWithDomains;
    if ((start != kStart && !domains) || !fields.Read(record.unit) || !fields.Read(rows) || rows > 100'000'000) {
        return std::nullopt;
    }
    record.rows.resize(rows);
    for (ScanRow& row : record.rows) {
        RunResult& r = row.result;
        bool ok = fields.Read(row.replicate) && fields.Read(r.Xc);
        for (std::int32_t* count : {&r.mDPPC, &r.mChol, &r.mLdDPPC, &r.mLoDPPC, &r.mLdChol, &r.mLoChol, &r.nLo}) {
            ok = ok && fields.Read(*count);
        }
        if (!ok || !fields.Read(r.mXLo) || !fields.Read(r.AveMolVol)) return std::nullopt;
        if (domains) {
            DomainStats& d = row.domains.emplace();
            int spansX = 0, spansY = 0;
            if (!fields.Read(d.loPoints) || !fields.Read(d.domains) || !fields.Read(d.largest) ||
                !fields.Read(d.sizeSquares) || !fields.Read(spansX) || !fields.Read(spansY)) {
                return std::nullopt;
            }
            d.spansX = spansX != 0;
            d.spansY = spansY != 0;
        }
    }
    if (fields.Word() != kEnd || !fields.AtEnd()) return std::nullopt;
    return record;
}

std::string DescribeUnit(const ScanGrid& grid, std::int64_t unit) {
    const ScanUnit what = UnitAt(grid, unit);
    std::string text = grid.DescribeSet(what.set);
    if (grid.generator == PlacementGenerator::Pcg64) text += " replicate " + std::to_string(what.firstReplicate);
    return text;
}

}  // namespace scan
