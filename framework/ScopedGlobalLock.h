#pragma once
// A global memory block locked for one scope; unlocked on every way out.

#include <windows.h>

class ScopedGlobalLock {
public:
    explicit ScopedGlobalLock(HGLOBAL hMem) noexcept
        : m_hMem(hMem), m_p(hMem ? ::GlobalLock(hMem) : nullptr) {}
    ~ScopedGlobalLock() {
        if (m_p) ::GlobalUnlock(m_hMem);
    }
    ScopedGlobalLock(const ScopedGlobalLock&) = delete;
    ScopedGlobalLock& operator=(const ScopedGlobalLock&) = delete;

    void* Get() const noexcept { return m_p; }

private:
    HGLOBAL m_hMem;
    void* m_p;
};
