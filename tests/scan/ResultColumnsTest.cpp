#include "core/DataLines.h"
#include "core/DomainTable.h"
#include "core/ResultColumns.h"
#include "scan/RunsTable.h"
#include "scan/ScanPlan.h"
#include "scan/ScanTables.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using namespace scan;

// The result table with a column of each kind added that no writer can know of: one every run
// gives (twice nLo, a count) and one of the domains (half the largest domain, exact), in this
// order after the others: the writers put them in the table's order.
std::vector<ResultColumn> TableWithDummies() {
    std::vector<ResultColumn> table(kResultColumns.begin(), kResultColumns.end());
    table.push_back({"dummy_run", ColumnGroup::Run, ColumnFormat::Count,
                     [](const RunResult& r, const DomainStats&, double) { return 2.0 * r.nLo; },
                     ColumnSummary::Statistics, 7});
    table.push_back({"dummy_domain", ColumnGroup::Domains, ColumnFormat::Exact,
                     [](const RunResult&, const DomainStats& d, double) { return d.largest / 2.0; },
                     ColumnSummary::None, 9});
    return table;
}

RunResult Result(double xc, std::int32_t nLo) {
    RunResult r;
    r.Xc = xc;
    r.nLo = nLo;
    r.mXLo = 12.5;
    return r;
}

DomainStats Domains(std::int32_t largest) {
    DomainStats d;
    d.loPoints = d.largest = largest;
    d.domains = 1;
    d.sizeSquares = static_cast<std::int64_t>(largest) * largest;
    return d;
}

// One set of one replicate: every composition with nLo = 10 + k and a largest domain of 3 + k.
class OneReplicate : public UnitRowSource {
public:
    explicit OneReplicate(bool domains) : m_Domains(domains) {}
    bool Finished(std::int64_t) const override { return true; }
    void ForEachRow(std::int64_t, const std::function<void(const UnitRow&)>& row) const override {
        for (int k = 0; k < kSweepCompositionCount; ++k) {
            UnitRow r;
            r.result = Result(k * 0.01, 10 + k);
            if (m_Domains) r.domains = Domains(3 + k);
            row(r);
        }
    }

private:
    bool m_Domains;
};

std::string Last(const std::vector<std::string>& fields, std::size_t fromEnd) { return fields[fields.size() - fromEnd]; }

// Every writer takes its columns from the table it is given: a column added to a copy of the
// table appears in each, in its place, with its value.
TEST(ResultColumnsTest, EveryWriterAndThePlanTakeAColumnAddedToTheTable) {
    const std::vector<ResultColumn> table = TableWithDummies();
    for (const bool domains : {false, true}) {
        SCOPED_TRACE(domains ? "with domains" : "without domains");
        // The desktop program's export.
        SetResults set;
        set.replicateNumbers = {1};
        set.replicates = {{Result(0.07, 21)}};
        if (domains) set.domains = {{Domains(8)}};
        const std::vector<std::string> csv = SplitLines(FormatRunsCsv({{&set, SimulationParameters{}}}, domains, table));
        ASSERT_EQ(csv.size(), 2u);
        const std::vector<std::string> header = CsvFields(csv[0]), row = CsvFields(csv[1]);
        ASSERT_EQ(header.size(), row.size());
        EXPECT_EQ(Last(header, domains ? 2 : 1), "dummy_run");
        EXPECT_EQ(Last(row, domains ? 2 : 1), "42");
        if (domains) {
            EXPECT_EQ(Last(header, 1), "dummy_domain");
            EXPECT_EQ(Last(row, 1), "4");
        }
        EXPECT_EQ(std::count(header.begin(), header.end(), "dummy_domain"), domains ? 1 : 0);

        // A scan's runs.csv and summary.csv.
        const ScanGrid grid = ParseScanGrid(domains ? "nx = 100\nny = 100\ndomains = true\n" : "nx = 100\nny = 100\n", "grid.toml");
        std::string runs, summary;
        TableWriter writer(grid, [&](const std::string& t) { runs += t; }, [&](const std::string& t) { summary += t; }, nullptr,
                           table);
        ASSERT_TRUE(writer.WriteSet(1, OneReplicate(domains)).has_value());
        const std::vector<std::string> runLines = SplitLines(runs);
        ASSERT_EQ(runLines.size(), 1u + kSweepCompositionCount);
        EXPECT_EQ(CsvFields(runLines[0]), header);
        EXPECT_EQ(Last(CsvFields(runLines[3]), domains ? 2 : 1), "24");  // composition 2: nLo 12
        if (domains) {
            EXPECT_EQ(Last(CsvFields(runLines[3]), 1), "2.5");  // largest 5
        }
        const std::vector<std::string> summaryLines = SplitLines(summary);
        ASSERT_EQ(summaryLines.size(), 1u + kSweepCompositionCount);
        const std::vector<std::string> summaryHeader = CsvFields(summaryLines[0]);
        const auto mean = std::find(summaryHeader.begin(), summaryHeader.end(), "dummy_run_mean");
        ASSERT_NE(mean, summaryHeader.end()) << summaryLines[0];
        // A value every run gives comes before Xc50, as mXLo and AveMolVol do.
        EXPECT_LT(mean, std::find(summaryHeader.begin(), summaryHeader.end(), "Xc50_n"));
        EXPECT_EQ(CsvFields(summaryLines[3])[static_cast<std::size_t>(mean - summaryHeader.begin())], "24");
        // Not summarized: no statistics.
        EXPECT_EQ(summaryLines[0].find("dummy_domain"), std::string::npos);

        // The plan counts its bytes in every row of runs.csv, and its six statistics in every row
        // of summary.csv.
        ScratchDirectory dir;
        const CostModel cost{1e-3, 1e-8, {}, 0.0};
        const ScanPlan plain = MakePlan(grid, Shard{}, 1, cost, dir.Path(), kResultColumns);
        const ScanPlan more = MakePlan(grid, Shard{}, 1, cost, dir.Path(), table);
        const double expected = kSweepCompositionCount * (7.0 + (domains ? 9 : 0) + 6 * 19.0);
        EXPECT_NEAR(static_cast<double>(more.tableBytes - plain.tableBytes), expected, 1.0);
    }

    // raftmere-sim --domains: the domain columns only.
    DomainTable domainTable(table);
    domainTable.Add(0.07, Domains(8));
    EXPECT_EQ(domainTable.Text(), "Xc,lo_points,domains,largest,mean_size,spans_x,spans_y,dummy_domain\n0.07,8,1,8,8,0,0,4\n");
}

// The data file's format is fixed: its header check refuses a table whose DataFile columns are
// not its own, and lets columns of the other groups be added.
TEST(ResultColumnsTest, TheDataFileHeaderCheckFindsATableThatDoesNotMatchIt) {
    const std::string_view header(kColumnHeader, sizeof kColumnHeader - 2);
    EXPECT_TRUE(NamesDataFileColumns(header, kResultColumns));
    std::vector<ResultColumn> table = TableWithDummies();
    EXPECT_TRUE(NamesDataFileColumns(header, table));
    table.back().group = ColumnGroup::DataFile;
    EXPECT_FALSE(NamesDataFileColumns(header, table));
    table.pop_back();
    std::swap(table[1], table[2]);
    EXPECT_FALSE(NamesDataFileColumns(header, table));
    EXPECT_FALSE(NamesDataFileColumns(header.substr(0, header.size() - 10), kResultColumns));
    EXPECT_FALSE(NamesDataFileColumns(std::string(header) + ",", kResultColumns));
}

TEST(ResultColumnsTest, EachFormatWritesItsValuesAsMeant) {
    const ResultColumn& xc = kResultColumns[0];
    const ResultColumn& nLo = kResultColumns[7];
    const ResultColumn& mXLo = kResultColumns[8];
    ASSERT_EQ(xc.name, "Xc");
    ASSERT_EQ(nLo.name, "nLo");
    ASSERT_EQ(mXLo.name, "mXLo");
    const struct {
        const ResultColumn& column;
        double value;
        const char* text;
    } cases[] = {
        {xc, 0.1 + 0.2, "0.3"},                                    // as meant, not 0.30000000000000004
        {nLo, 1e6, "1000000"},                                      // a count, not 1e+06
        {mXLo, 0.1 + 0.2, "0.30000000000000004"},                  // exact
        {mXLo, std::numeric_limits<double>::quiet_NaN(), "NaN"},  // read back as missing
    };
    for (const auto& c : cases) EXPECT_EQ(FormatColumnValue(c.column, c.value), c.text) << c.column.name;
    // Python's frames hold Xc as the composition its text means, the others exactly.
    EXPECT_EQ(ColumnValueAsMeant(xc, Result(0.1 + 0.2, 0), DomainStats{}, 100), 0.3);
    EXPECT_EQ(ColumnValueAsMeant(mXLo, Result(0, 0), DomainStats{}, 100), 12.5);
}

}  // namespace
