#pragma once
// What every driver of another thread's dialogs does from its own thread: wait until a
// condition holds, with a time limit, and find the windows of a thread or of this process.
// Header-only and built on the system alone, so that the host's demo driver and the tests'
// drivers share it without linking anything of the plug-in.

#include <windows.h>

#include <string>
#include <vector>

class WindowWait {
public:
    // Asks pred every dwStepMs until it holds or dwTimeoutMs have passed: whether it held.
    template <class Pred>
    static bool Until(Pred pred, DWORD dwTimeoutMs, DWORD dwStepMs = 10) {
        const DWORD dwStart = ::GetTickCount();
        for (;;) {
            if (pred()) return true;
            if (::GetTickCount() - dwStart >= dwTimeoutMs) return false;
            ::Sleep(dwStepMs);
        }
    }

    // What is left of dwTimeoutMs counted from the tick count dwStart (0 once it has passed):
    // the limit for the next wait of a driver whose whole run has one time limit.
    static DWORD Left(DWORD dwStart, DWORD dwTimeoutMs) {
        const DWORD dwSpent = ::GetTickCount() - dwStart;
        return dwSpent < dwTimeoutMs ? dwTimeoutMs - dwSpent : 0;
    }

    // The top-level windows of a thread for which pred holds, in the system's order.
    template <class Pred>
    static std::vector<HWND> ThreadWindows(DWORD dwThread, Pred pred) {
        Search<Pred> s{pred, false, {}};
        ::EnumThreadWindows(dwThread, &Search<Pred>::Visit, reinterpret_cast<LPARAM>(&s));
        return s.found;
    }
    // The first of them, or null.
    template <class Pred>
    static HWND FindThreadWindow(DWORD dwThread, Pred pred) {
        Search<Pred> s{pred, true, {}};
        ::EnumThreadWindows(dwThread, &Search<Pred>::Visit, reinterpret_cast<LPARAM>(&s));
        return s.found.empty() ? nullptr : s.found.front();
    }
    // The first top-level window of any thread of this process for which pred holds, or null.
    template <class Pred>
    static HWND FindProcessWindow(Pred pred) {
        const DWORD dwProcess = ::GetCurrentProcessId();
        auto mine = [&pred, dwProcess](HWND hwnd) {
            DWORD dwOwner = 0;
            ::GetWindowThreadProcessId(hwnd, &dwOwner);
            return dwOwner == dwProcess && pred(hwnd);
        };
        Search<decltype(mine)> s{mine, true, {}};
        ::EnumWindows(&Search<decltype(mine)>::Visit, reinterpret_cast<LPARAM>(&s));
        return s.found.empty() ? nullptr : s.found.front();
    }

    static std::string ClassOf(HWND hwnd) {
        char szClass[64] = {};
        ::GetClassNameA(hwnd, szClass, sizeof szClass);
        return szClass;
    }
    // A visible window of the dialog class: the dialogs and message boxes a driver looks for.
    static bool IsShownDialog(HWND hwnd) { return ::IsWindowVisible(hwnd) && ClassOf(hwnd) == "#32770"; }
    // The window's text, asked with a time limit so that a thread that stopped answering
    // cannot stop the driver as well; empty when it did not answer.
    static std::string TextOf(HWND hwnd, DWORD dwTimeoutMs = 5000) {
        char szText[4096] = {};
        DWORD_PTR result = 0;
        if (!hwnd || !::SendMessageTimeoutA(hwnd, WM_GETTEXT, sizeof szText, reinterpret_cast<LPARAM>(szText),
                                            SMTO_NORMAL, dwTimeoutMs, &result))
            return std::string();
        return szText;
    }

    // Call on the thread whose dialogs will be driven, before the driving thread starts: under
    // Wine a thread's first window call can deadlock against another thread loading a
    // dialog's DLLs, so they are loaded, and a first window made, here (they stay loaded).
    static void PrepareDrivenThread() {
        ::LoadLibraryA("comctl32.dll");
        ::LoadLibraryA("ole32.dll");
        ::LoadLibraryA("shell32.dll");
        ::LoadLibraryA("comdlg32.dll");
        ::DestroyWindow(::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    }

private:
    template <class Pred>
    struct Search {
        Pred& pred;
        bool bFirstOnly;
        std::vector<HWND> found;
        // Nothing thrown may cross the system's enumeration: a failure ends the search.
        static BOOL CALLBACK Visit(HWND hwnd, LPARAM lp) {
            auto* s = reinterpret_cast<Search*>(lp);
            try {
                if (!s->pred(hwnd)) return TRUE;
                s->found.push_back(hwnd);
            } catch (...) {
                return FALSE;
            }
            return !s->bFirstOnly;
        }
    };
};
