#pragma once
// The clipboard opened for one scope; closed on every way out.

#include <windows.h>

class ScopedClipboard {
public:
    explicit ScopedClipboard(HWND hOwner) noexcept : m_bOpen(::OpenClipboard(hOwner) != FALSE) {}
    ~ScopedClipboard() {
        if (m_bOpen) ::CloseClipboard();
    }
    ScopedClipboard(const ScopedClipboard&) = delete;
    ScopedClipboard& operator=(const ScopedClipboard&) = delete;

    bool IsOpen() const noexcept { return m_bOpen; }

private:
    bool m_bOpen;
};
