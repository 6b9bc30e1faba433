// Keeps the Wine session's desktop up for the whole test run: desktop_keeper.exe READY_FILE
//
// Wine starts the desktop process on demand, from the first program that needs it, and that
// process inherits the program's standard error. Started by a test, it kept the test's output
// pipe open after the test had ended, so the test ran on (until the last other test was done,
// or its time limit). The test command starts this program first, its output on the null
// device: the desktop is then started from here and, since this program stays connected to it
// until the session's server ends, never again from a test. The ready file says it is up.
#include <windows.h>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    if (!GetDesktopWindow()) return 1;
    HANDLE hReady = CreateFileA(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hReady == INVALID_HANDLE_VALUE) return 1;
    CloseHandle(hReady);
    Sleep(INFINITE);
    return 0;
}
