#pragma once
// Wine 8.0 now and then ends a process with SIGSEGV (or has the server kill it) when the
// process exits while one of its threads is still starting: killing a thread that has not
// finished its set-up crashes inside Wine. GoogleTest starts such a thread late in every
// test process (the watcher of its thread-local values, on the first test's main thread), so
// a short test process can reach its exit while it is still starting. The test programs'
// exit waits for every thread of the process to have started first.

#include <windows.h>

class ThreadStarts {
public:
    // Returns once every thread of this process has run its attach notifications (or is gone),
    // or after the time limit; true when none was still starting.
    static bool WaitUntilNoneStarting(DWORD dwTimeoutMs);

private:
    // This process's threads as the system lists them, the calling one included.
    static LONG LiveThreads();
    // Threads that have started (attach seen) and not yet ended (detach seen), the process's
    // first thread not counted.
    static LONG StartedThreads();
};
