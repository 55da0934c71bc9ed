// The test programs' main: Google Test's own, except that a suite whose set-up failed ends the
// program with a failure before its tests are reported as skipped. ctest takes any
// "[  SKIPPED ]" in a test's output for a skip, whatever the exit status, so such a suite's
// failure would otherwise pass unseen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

class SuiteSetUpFailure : public testing::EmptyTestEventListener {
public:
    // Called before the result printer's own (end events go to the listeners last added first).
    void OnTestEnd(const testing::TestInfo& test) override {
        const testing::TestSuite* suite = testing::UnitTest::GetInstance()->current_test_suite();
        if (test.result()->Skipped() && suite != nullptr && suite->ad_hoc_test_result().Failed()) {
            std::printf("raftmere-tests: the set-up of %s failed (above), so its tests could not run\n", suite->name());
            std::fflush(stdout);
            std::_Exit(1);
        }
    }
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new SuiteSetUpFailure);
    return RUN_ALL_TESTS();
}
