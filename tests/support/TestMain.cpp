// The test programs' entry: GoogleTest's, and an exit that waits for threads still starting.
#include <gtest/gtest.h>

#include "tests/support/ThreadStarts.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int nResult = RUN_ALL_TESTS();
    ThreadStarts::WaitUntilNoneStarting(10000);
    return nResult;
}
