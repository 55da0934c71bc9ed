#include "core/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace {

// A part that throws, whichever thread runs it: the others still run, Run waits
// for all of them and hands the exception back, and the pool serves the next Run.
TEST(WorkerPoolTest, AThrowingPartIsHandedBackOnceEveryPartHasEnded) {
    WorkerPool pool(3);
    for (int failing : {0, 5}) {
        SCOPED_TRACE(failing);
        std::atomic<int> ran = 0;
        try {
            pool.Run(8, [&](int part) {
                if (part == failing) throw std::runtime_error("part " + std::to_string(part));
                ++ran;
            });
            ADD_FAILURE() << "Run returned normally";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(error.what(), "part " + std::to_string(failing));
        }
        EXPECT_EQ(ran.load(), 7);
    }
    std::atomic<int> ran = 0;
    pool.Run(8, [&](int) { ++ran; });
    EXPECT_EQ(ran.load(), 8);
}

}  // namespace
