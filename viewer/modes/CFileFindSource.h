#pragma once
// A find's reads through a mapped window of its own on the shown file, so that the control's
// view stays where the user left it and memory stays flat at any file size.

#include <windows.h>

#include "fileaccess/CFileWindow.h"
#include "viewer/modes/FindSource.h"

class CFileFindSource : public FindSource {
public:
    // A slice and the longest needle always fit in one view: a view starts at most one
    // allocation unit before the asked offset and spans four.
    static constexpr DWORD kSliceBytes = 128 * 1024;

    CFileFindSource() = default;
    CFileFindSource(const CFileFindSource&) = delete;
    CFileFindSource& operator=(const CFileFindSource&) = delete;

    BOOL Open(LPCSTR pszPath) { return m_window.Open(pszPath); }
    LONGLONG GetFileSize() const { return m_window.m_nFileSize; }
    // A read failed to arrive: what was read since the last slice may be zeros.
    BOOL ReadFailed() const { return m_window.ReadFailed(); }

    const uint8_t* Bytes(int64_t nOffset, uint32_t nLength) override;

private:
    CFileWindow m_window;
};
