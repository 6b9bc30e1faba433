#include <gtest/gtest.h>

#include <windows.h>

#include "framework/UniqueHandle.h"
#include "tests/support/ThreadStarts.h"

namespace {

DWORD WINAPI Quit(void*) { return 0; }

}  // namespace

// A thread that has not run yet (created suspended) is one the exit must wait for; once it
// has run and ended, nothing is starting.
TEST(ThreadStarts, ASuspendedThreadIsStartingUntilItRuns) {
    ASSERT_TRUE(ThreadStarts::WaitUntilNoneStarting(5000));
    ScopedHandle thread(CreateThread(nullptr, 0, Quit, nullptr, CREATE_SUSPENDED, nullptr));
    ASSERT_TRUE(thread);
    EXPECT_FALSE(ThreadStarts::WaitUntilNoneStarting(100));
    ResumeThread(thread.Get());
    ASSERT_EQ(WaitForSingleObject(thread.Get(), 5000), WAIT_OBJECT_0);
    EXPECT_TRUE(ThreadStarts::WaitUntilNoneStarting(5000));
}
