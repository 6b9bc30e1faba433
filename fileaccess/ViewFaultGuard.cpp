#include "fileaccess/ViewFaultGuard.h"

#ifdef _WIN32

namespace {

// One process holds a few viewers at most, each with one view.
constexpr int kMaxViews = 32;

struct WatchedView {
    BYTE* pBase;
    SIZE_T nLength;
    volatile LONG* pnLost;
    bool bReplaced;
};

// The vectored handler sees every exception of the process, so it is installed with the first
// watch and removed when the module goes (a handler left behind in an unloaded DLL would
// fault in turn).
class Registry {
public:
    Registry() { ::InitializeCriticalSection(&m_lock); }
    ~Registry() {
        if (m_hHandler) ::RemoveVectoredExceptionHandler(m_hHandler);
        ::DeleteCriticalSection(&m_lock);
    }
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    BOOL Watch(const void* pView, DWORD dwLength, volatile LONG* pnLost) {
        Lock lock(m_lock);
        if (!m_hHandler) m_hHandler = ::AddVectoredExceptionHandler(1, &Registry::OnException);
        if (!m_hHandler) return FALSE;
        for (WatchedView& v : m_views) {
            if (v.pBase) continue;
            v = {static_cast<BYTE*>(const_cast<void*>(pView)), dwLength, pnLost, false};
            return TRUE;
        }
        return FALSE;
    }

    void Unmap(const void* pView) {
        bool bReplaced = false;
        {
            Lock lock(m_lock);
            for (WatchedView& v : m_views) {
                if (v.pBase != pView) continue;
                bReplaced = v.bReplaced;
                v = {};
                break;
            }
        }
        if (bReplaced) {
            ::VirtualFree(const_cast<void*>(pView), 0, MEM_RELEASE);
        } else {
            ::FlushViewOfFile(pView, 0);
            ::UnmapViewOfFile(pView);
        }
    }

private:
    class Lock {
    public:
        explicit Lock(CRITICAL_SECTION& cs) : m_cs(cs) { ::EnterCriticalSection(&m_cs); }
        ~Lock() { ::LeaveCriticalSection(&m_cs); }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        CRITICAL_SECTION& m_cs;
    };

    static LONG CALLBACK OnException(EXCEPTION_POINTERS* pInfo);
    LONG Replace(const BYTE* pAddress);

    CRITICAL_SECTION m_lock;
    PVOID m_hHandler = nullptr;
    WatchedView m_views[kMaxViews] = {};
};

Registry g_registry;

// Wine raises an access violation for a page past a cut file's end, Windows an in-page error.
LONG CALLBACK Registry::OnException(EXCEPTION_POINTERS* pInfo) {
    const EXCEPTION_RECORD* pRecord = pInfo->ExceptionRecord;
    if (pRecord->ExceptionCode != EXCEPTION_IN_PAGE_ERROR &&
        pRecord->ExceptionCode != EXCEPTION_ACCESS_VIOLATION)
        return EXCEPTION_CONTINUE_SEARCH;
    if (pRecord->NumberParameters < 2) return EXCEPTION_CONTINUE_SEARCH;
    return g_registry.Replace(reinterpret_cast<const BYTE*>(pRecord->ExceptionInformation[1]));
}

// The view goes and zero pages take its place, so the faulting read, run again, finds bytes.
LONG Registry::Replace(const BYTE* pAddress) {
    Lock lock(m_lock);
    for (WatchedView& v : m_views) {
        if (!v.pBase || v.bReplaced || pAddress < v.pBase || pAddress >= v.pBase + v.nLength) continue;
        if (!::UnmapViewOfFile(v.pBase)) return EXCEPTION_CONTINUE_SEARCH;
        void* pZero = ::VirtualAlloc(v.pBase, v.nLength, MEM_RESERVE | MEM_COMMIT, PAGE_READONLY);
        if (pZero != v.pBase) {
            // Another thread took the place first: the reader cannot go on.
            if (pZero) ::VirtualFree(pZero, 0, MEM_RELEASE);
            v = {};
            return EXCEPTION_CONTINUE_SEARCH;
        }
        v.bReplaced = true;
        ::InterlockedExchange(const_cast<LONG*>(v.pnLost), 1);
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

BOOL ViewFaultGuard::Watch(const void* pView, DWORD dwLength, volatile LONG* pnLost) {
    if (!pView || dwLength == 0 || !pnLost) return FALSE;
    return g_registry.Watch(pView, dwLength, pnLost);
}

void ViewFaultGuard::Unmap(const void* pView) {
    if (pView) g_registry.Unmap(pView);
}

#else

// Natively the views are memory of the test's own (shim/windows.h): nothing can fail to arrive.
BOOL ViewFaultGuard::Watch(const void*, DWORD, volatile LONG*) { return TRUE; }

void ViewFaultGuard::Unmap(const void* pView) {
    if (!pView) return;
    ::FlushViewOfFile(pView, 0);
    ::UnmapViewOfFile(pView);
}

#endif
