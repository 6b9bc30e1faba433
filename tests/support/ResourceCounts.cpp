#include "tests/support/ResourceCounts.h"

namespace {

// GDI and USER handles carry an index in their low 16 bits, which Wine accepts on its own.
const ULONG_PTR kIndexLimit = 0x10000;

DWORD SystemHandles() {
    DWORD dw = 0;
    return GetProcessHandleCount(GetCurrentProcess(), &dw) ? dw : 0;
}

DWORD SystemGui(DWORD dwFlags) { return GetGuiResources(GetCurrentProcess(), dwFlags); }

// Wine hands out the lowest free handle value, so this process's handles lie below the
// first long run of free values. (The system-wide handle list would be one call, but Wine
// 8.0's server crashes on it when a process is starting.)
DWORD ProbeHandles() {
    const ULONG_PTR kFreeRun = 1024 * 4;
    DWORD n = 0, dwFlags = 0;
    ULONG_PTR hLastLive = 0;
    for (ULONG_PTR h = 4; h - hLastLive <= kFreeRun; h += 4) {
        if (GetHandleInformation(reinterpret_cast<HANDLE>(h), &dwFlags)) {
            ++n;
            hLastLive = h;
        }
    }
    return n;
}

DWORD ProbeGdi(DWORD* pdwByType) {
    DWORD n = 0;
    for (ULONG_PTR i = 1; i < kIndexLimit; ++i) {
        const DWORD dwType = GetObjectType(reinterpret_cast<HGDIOBJ>(i));
        if (!dwType) continue;
        ++n;
        if (dwType < ResourceCounts::kGdiTypes) ++pdwByType[dwType];
    }
    return n;
}

const char* const kGdiTypeNames[ResourceCounts::kGdiTypes] = {
    "?",    "pen",     "brush",       "DC",       "metafile DC", "palette",  "font",      "bitmap",
    "region", "metafile", "memory DC", "extended pen", "EMF DC", "EMF", "colour space"};

struct WindowTally {
    DWORD dwPid;
    DWORD n = 0;
};

BOOL CALLBACK CountChild(HWND, LPARAM lp) {
    ++reinterpret_cast<WindowTally*>(lp)->n;
    return TRUE;
}

// A window of this process and all its descendants.
void CountTree(HWND hwnd, WindowTally* pTally) {
    DWORD dwOwner = 0;
    GetWindowThreadProcessId(hwnd, &dwOwner);
    if (dwOwner != pTally->dwPid) return;
    ++pTally->n;
    EnumChildWindows(hwnd, CountChild, reinterpret_cast<LPARAM>(pTally));
}

BOOL CALLBACK CountTopLevel(HWND hwnd, LPARAM lp) {
    CountTree(hwnd, reinterpret_cast<WindowTally*>(lp));
    return TRUE;
}

// Windows by enumeration (top-level, hidden ones included, and message-only); menus, icons
// and cursors by index, which costs no server call for these.
DWORD ProbeUser() {
    WindowTally tally{GetCurrentProcessId()};
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&tally));
    for (HWND h = FindWindowExA(HWND_MESSAGE, nullptr, nullptr, nullptr); h;
         h = FindWindowExA(HWND_MESSAGE, h, nullptr, nullptr))
        CountTree(h, &tally);
    DWORD n = tally.n;
    for (ULONG_PTR i = 2; i < kIndexLimit; i += 2) {
        if (IsMenu(reinterpret_cast<HMENU>(i))) {
            ++n;
            continue;
        }
        ICONINFO info;
        if (GetIconInfo(reinterpret_cast<HICON>(i), &info)) {
            if (info.hbmColor) DeleteObject(info.hbmColor);
            if (info.hbmMask) DeleteObject(info.hbmMask);
            ++n;
        }
    }
    return n;
}

// Decided once, with an object of each kind alive: a system that counts cannot answer 0 then.
struct Methods {
    bool bOwnHandles, bOwnGdi, bOwnUser;
    Methods() {
        HANDLE hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        bOwnHandles = SystemHandles() == 0;
        CloseHandle(hEvent);
        HBRUSH hBrush = CreateSolidBrush(RGB(1, 2, 3));
        bOwnGdi = SystemGui(GR_GDIOBJECTS) == 0;
        DeleteObject(hBrush);
        HMENU hMenu = CreatePopupMenu();
        bOwnUser = SystemGui(GR_USEROBJECTS) == 0;
        DestroyMenu(hMenu);
    }
};

const Methods& GetMethods() {
    static const Methods m;
    return m;
}

}  // namespace

bool ResourceCounts::OwnHandleCount() { return GetMethods().bOwnHandles; }
bool ResourceCounts::OwnGdiCount() { return GetMethods().bOwnGdi; }
bool ResourceCounts::OwnUserCount() { return GetMethods().bOwnUser; }

ResourceCounts ResourceCounts::Take() {
    const Methods& m = GetMethods();
    ResourceCounts c;
    // USER first: looking at icons makes and deletes bitmaps.
    c.dwUserObjects = m.bOwnUser ? ProbeUser() : SystemGui(GR_USEROBJECTS);
    c.dwGdiObjects = m.bOwnGdi ? ProbeGdi(c.adwGdiByType) : SystemGui(GR_GDIOBJECTS);
    c.dwHandles = m.bOwnHandles ? ProbeHandles() : SystemHandles();
    return c;
}

std::string ResourceCounts::Describe() const {
    const Methods& m = GetMethods();
    auto part = [](const char* name, DWORD n, bool bOwn) {
        return std::string(name) + " " + std::to_string(n) + (bOwn ? " (own count)" : "");
    };
    std::string gdi = part("GDI", dwGdiObjects, m.bOwnGdi);
    std::string types;
    for (int t = 1; t < kGdiTypes; ++t)
        if (adwGdiByType[t]) types += std::string(types.empty() ? "" : ", ") + kGdiTypeNames[t] + " " + std::to_string(adwGdiByType[t]);
    if (!types.empty()) gdi.insert(gdi.size() - 1, ": " + types);
    return part("handles", dwHandles, m.bOwnHandles) + ", " + gdi + ", " + part("USER", dwUserObjects, m.bOwnUser);
}
