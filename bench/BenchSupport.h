#pragma once
// What every benchmark needs: a clock in seconds, the working set, writing bytes at an offset,
// removing a tree.

#include <windows.h>

#include <psapi.h>

#include <string>

#include "framework/UniqueHandle.h"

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

// The process's working set in bytes; 0 when it cannot be had.
inline size_t WorkingSet() {
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof pmc;
    return ::GetProcessMemoryInfo(::GetCurrentProcess(), &pmc, sizeof pmc) ? pmc.WorkingSetSize : 0;
}

inline bool WriteAt(HANDLE h, LONGLONG nOffset, const std::string& data) {
    LARGE_INTEGER li;
    li.QuadPart = nOffset;
    DWORD dwDone = 0;
    return ::SetFilePointerEx(h, li, nullptr, FILE_BEGIN) &&
           ::WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &dwDone, nullptr) &&
           dwDone == data.size();
}

// A folder with everything in it.
inline void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA fd;
    {
        ScopedFindHandle h(::FindFirstFileA((folder + "\\*").c_str(), &fd));
        if (h) {
            do {
                const std::string name = fd.cFileName;
                if (name == "." || name == "..") continue;
                const std::string path = folder + "\\" + name;
                if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    RemoveTree(path);
                else
                    ::DeleteFileA(path.c_str());
            } while (::FindNextFileA(h.Get(), &fd));
        }
    }
    ::RemoveDirectoryA(folder.c_str());
}

}  // namespace bench
