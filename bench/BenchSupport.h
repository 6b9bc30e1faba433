#pragma once
// What every benchmark needs: a clock in seconds and writing bytes at an offset.

#include <windows.h>

#include <string>

namespace bench {

inline double Now() {
    static const LARGE_INTEGER f = [] {
        LARGE_INTEGER x;
        ::QueryPerformanceFrequency(&x);
        return x;
    }();
    LARGE_INTEGER t;
    ::QueryPerformanceCounter(&t);
    return double(t.QuadPart) / double(f.QuadPart);
}

inline bool WriteAt(HANDLE h, LONGLONG nOffset, const std::string& data) {
    LARGE_INTEGER li;
    li.QuadPart = nOffset;
    DWORD dwDone = 0;
    return ::SetFilePointerEx(h, li, nullptr, FILE_BEGIN) &&
           ::WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &dwDone, nullptr) &&
           dwDone == data.size();
}

}  // namespace bench
