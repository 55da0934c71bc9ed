// raftmere-sim --domains: the Lo domains of every composition, beside an unchanged data file.
#include "tests/cli/CliProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The seven columns that every row of the domains file must have, checked by both tests.
const std::string kHeader = "Xc,lo_points,domains,largest,mean_size,spans_x,spans_y";

// The same sweep runs in two fresh directories, once with `--domains` and once without. The option
// may add only `domains.csv`, and may change neither standard output nor the data file.
TEST(DomainsTest, SweepTableHasEveryCompositionAndTheDataFileStaysTheSame) {
    const std::vector<std::string> sweep = {"--nx", "150", "--ny", "120"};
    ScratchDirectory plain, counted;
    const CliResult without = RunCli(plain.Path(), sweep);
    std::vector<std::string> withDomains = sweep;
    withDomains.insert(withDomains.end(), {"--domains", "domains.csv"});
    const CliResult with = RunCli(counted.Path(), withDomains);
    ASSERT_EQ(with.exitCode, 0) << with.err;
    EXPECT_EQ(with.out, without.out);
    EXPECT_EQ(ReadFile(counted / kDataFile), ReadFile(plain / kDataFile)) << "byte for byte";
    // Entries are compared in sorted order, so "Simulation Data.txt" comes first: 'S' (0x53) sorts
    // before 'd' (0x64).
    EXPECT_EQ(counted.Entries(), (std::vector<std::string>{"Simulation Data.txt", "domains.csv"}));

    const std::vector<std::string> data = SplitLines(ReadFile(counted / kDataFile));
    const std::vector<std::string> rows = SplitLines(ReadFile(counted / "domains.csv"));
    // 52 rows are the header plus 51 compositions, k = 0 to 50, with Xc = k × 0.01 running from 0
    // to 0.5.
    ASSERT_EQ(rows.size(), 52u);
    EXPECT_EQ(rows[0], kHeader);
    for (int k = 0; k <= 50; ++k) {
        SCOPED_TRACE(rows[static_cast<std::size_t>(k) + 1]);
        const std::vector<std::string> f = CsvFields(rows[static_cast<std::size_t>(k) + 1]);
        ASSERT_EQ(f.size(), 7u);
        // The composition as meant, and the Lo points of the data file's nLo.
        EXPECT_NEAR(std::stod(f[0]), k * 0.01, 1e-12);
        EXPECT_LE(f[0].size(), 4u) << "0.07, not 0.07000000000000001";
        // The data file's rows for the compositions start at its fourth line, and column 7 there
        // is compared with this row's `lo_points`.
        const std::vector<std::string> line = CsvFields(data[static_cast<std::size_t>(k) + 3]);
        const long loPoints = std::stol(f[1]), domains = std::stol(f[2]), largest = std::stol(f[3]);
        EXPECT_EQ(loPoints, std::stol(line[7]));
        // Domains exist exactly when Lo points do, and no domain can be larger than all the Lo
        // points together.
        EXPECT_EQ(domains > 0, loPoints > 0);
        EXPECT_LE(largest, loPoints);
        if (loPoints == 0) {
            EXPECT_EQ(f[4], "") << "no mean without Lo points";
        } else {
            // The domain of a random Lo point: at least the largest's share of it, at most the largest.
            const double meanSize = std::stod(f[4]);
            // The mean is the sum of squared domain sizes over `lo_points`, so the largest domain
            // alone contributes largest²/`lo_points`. For example, `largest` 30 with `lo_points`
            // 100 gives at least 9. The 1e-9 absorbs rounding.
            EXPECT_GE(meanSize, static_cast<double>(largest) * largest / loPoints - 1e-9);
            EXPECT_LE(meanSize, static_cast<double>(largest));
        }
        EXPECT_TRUE(f[5] == "0" || f[5] == "1");
        EXPECT_TRUE(f[6] == "0" || f[6] == "1");
    }
    // At Xc 0 there are no Lo points, so every count is 0, the mean is empty and nothing spans.
    EXPECT_EQ(rows[1], "0,0,0,0,,0,0");
    EXPECT_EQ(rows[51].substr(rows[51].size() - 4), ",1,1") << "almost all Lo spans both ways";
}

// A picture run has a single composition, here 0.3. With two kept runs the plain table must equal
// the second run's, and the two runs must differ.
TEST(DomainsTest, PicturesKeepEachRunsTable) {
    ScratchDirectory dir;
    const CliResult result = RunCli(dir.Path(), {"--picture", "--nx", "60", "--ny", "50", "--xchol", "0.3",
                                                 "--runs", "2", "--keep-runs", "--domains", "d.csv"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"Simulation Data.run1.txt", "Simulation Data.run2.txt",
                                                       "Simulation Data.txt", "d.csv", "d.run1.csv", "d.run2.csv"}));
    const std::vector<std::string> rows = SplitLines(ReadFile(dir / "d.csv"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], kHeader);
    EXPECT_EQ(rows[1].substr(0, 4), "0.3,");
    EXPECT_EQ(ReadFile(dir / "d.csv"), ReadFile(dir / "d.run2.csv"));
    EXPECT_NE(ReadFile(dir / "d.run1.csv"), ReadFile(dir / "d.run2.csv"));
}

}  // namespace
