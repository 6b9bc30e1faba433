#include "tests/support/ThreadStarts.h"

#include <tlhelp32.h>

#include "framework/UniqueHandle.h"

namespace {

volatile LONG g_nStarted = 0;

// Runs on each new thread once its set-up is done, and on each thread's end.
void NTAPI OnThreadEvent(PVOID, DWORD dwReason, PVOID) {
    if (dwReason == DLL_THREAD_ATTACH) InterlockedIncrement(&g_nStarted);
    if (dwReason == DLL_THREAD_DETACH) InterlockedDecrement(&g_nStarted);
}

}  // namespace

// The runtime's TLS directory takes every callback placed between its .CRT$XLA and .CRT$XLZ.
extern "C" __attribute__((section(".CRT$XLY"), used)) const PIMAGE_TLS_CALLBACK g_vortaneThreadEvent =
    OnThreadEvent;

LONG ThreadStarts::LiveThreads() {
    ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    if (!snapshot) return -1;
    const DWORD dwPid = GetCurrentProcessId();
    THREADENTRY32 te = {};
    te.dwSize = sizeof te;
    LONG n = 0;
    for (BOOL b = Thread32First(snapshot.Get(), &te); b; b = Thread32Next(snapshot.Get(), &te))
        if (te.th32OwnerProcessID == dwPid) ++n;
    return n;
}

LONG ThreadStarts::StartedThreads() { return InterlockedCompareExchange(&g_nStarted, 0, 0); }

bool ThreadStarts::WaitUntilNoneStarting(DWORD dwTimeoutMs) {
    const DWORD dwStart = GetTickCount();
    for (;;) {
        const LONG nLive = LiveThreads();
        if (nLive >= 0 && nLive <= StartedThreads() + 1) return true;
        if (GetTickCount() - dwStart >= dwTimeoutMs) return false;
        Sleep(1);
    }
}
