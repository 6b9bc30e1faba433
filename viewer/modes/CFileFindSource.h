#pragma once
// A find's reads through a mapped window of its own on the shown file, so that the control's
// view stays where the user left it and memory stays flat at any file size.

#include <windows.h>

#include "fileaccess/CFileWindow.h"
#include "viewer/modes/FindSource.h"

class CFileFindSource : public FindSource {
public:
    // The find's views are larger than the display's: each slide costs a round of mapping
    // calls, which would otherwise take longer than reading the bytes.
    static constexpr DWORD kWindowBytes = 4 * 1024 * 1024;
    // A slice and the longest needle always fit in one view: a view starts at most one
    // allocation unit (64 KiB) before the asked offset.
    static constexpr DWORD kSliceBytes = kWindowBytes - 2 * 64 * 1024;

    CFileFindSource() = default;
    CFileFindSource(const CFileFindSource&) = delete;
    CFileFindSource& operator=(const CFileFindSource&) = delete;

    BOOL Open(LPCSTR pszPath) {
        m_window.SetWindowSize(kWindowBytes);
        return m_window.Open(pszPath);
    }
    LONGLONG GetFileSize() const { return m_window.FileSize(); }
    // A read failed to arrive: what was read since the last slice may be zeros.
    BOOL ReadFailed() const { return m_window.ReadFailed(); }

    const uint8_t* Bytes(int64_t nOffset, uint32_t nLength) override;

private:
    CFileWindow m_window;
};
