#pragma once
// One find or line count, run on a thread of its own through a mapped window of its own on the
// shown file, so that the control paints and answers while the file is read and its own view
// stays where the user left it. The thread touches no window: it posts one message when it
// ends, and the control reads the outcome after Wait.

#include <windows.h>

#include <atomic>
#include <memory>

#include "framework/UniqueHandle.h"
#include "viewer/modes/CFileFindSource.h"
#include "viewer/modes/FindNeedle.h"

class LineSeek;
class TextFind;

class CSearchWorker {
public:
    enum class Outcome { Running, Found, NotFound, Cancelled, ReadFailed };

    CSearchWorker();
    // Stops a running thread and waits for it: the object never outlives its thread's reads.
    ~CSearchWorker();
    CSearchWorker(const CSearchWorker&) = delete;
    CSearchWorker& operator=(const CSearchWorker&) = delete;

    // The thread posts nMessage to hWnd with wParam nTag when it ends. FALSE when the file
    // cannot be opened again or no thread can be started: nothing then runs.
    BOOL StartFind(LPCSTR pszPath, const FindNeedle& needle, LONGLONG nFrom, bool bForward, HWND hWnd,
                   UINT nMessage, WPARAM nTag);
    BOOL StartLineSeek(LPCSTR pszPath, LONGLONG nLine, unsigned nUnit, LONGLONG nTextStart, HWND hWnd,
                       UINT nMessage, WPARAM nTag);
    // Asks the thread to stop after its slice and waits for it: Cancelled unless it had ended.
    Outcome Stop();
    // Waits for the thread to end (it has posted its message) and answers how it ended.
    Outcome Wait();
    // The thread has ended: its outcome can be had without waiting.
    BOOL HasEnded() const { return m_thread.IsValid() && ::WaitForSingleObject(m_thread.Get(), 0) == WAIT_OBJECT_0; }
    // The share of the range walked so far, 0..100, readable while the thread runs.
    int Percent() const { return m_nPercent.load(std::memory_order_relaxed); }
    // Found: the match's first byte and its length (0 for a line start).
    LONGLONG Offset() const { return m_nOffset; }
    LONGLONG Length() const { return m_nLength; }

private:
    BOOL Start(HWND hWnd, UINT nMessage, WPARAM nTag);
    static unsigned __stdcall ThreadMain(void* pThis);
    void Run();

    CFileFindSource m_source;
    std::unique_ptr<TextFind> m_pFind;
    FindNeedle m_needle;  // a match it refuses is searched past with it
    bool m_bForward = true;
    std::unique_ptr<LineSeek> m_pSeek;
    ScopedHandle m_thread;
    HWND m_hWnd = nullptr;
    UINT m_nMessage = 0;
    WPARAM m_nTag = 0;
    std::atomic<bool> m_bStop{false};
    std::atomic<int> m_nPercent{0};
    // Written by the thread before it posts its message; read after Wait.
    Outcome m_outcome = Outcome::Running;
    LONGLONG m_nOffset = -1;
    LONGLONG m_nLength = 0;
};
