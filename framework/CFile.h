#pragma once
// A file opened by name through the system; closed by Close or the destructor.

#include <windows.h>

#include "framework/UniqueHandle.h"

class CFile {
public:
    enum OpenFlags : UINT {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,
    };

    CFile() = default;
    virtual ~CFile() = default;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // FALSE when the file cannot be opened (a folder of that name included); a file already
    // open here is closed first.
    virtual BOOL Open(const char* pszFileName, UINT nOpenFlags);
    virtual void Close() noexcept { m_hFile.Reset(); }
    bool IsOpen() const noexcept { return m_hFile.IsValid(); }

private:
    ScopedHandle m_hFile;
};
