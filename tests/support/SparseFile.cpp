#include "tests/support/SparseFile.h"

#include "framework/UniqueHandle.h"

namespace testpaths {

bool WriteSparseFile(const std::string& path, LONGLONG nSize,
                     const std::vector<std::pair<LONGLONG, std::string>>& blocks) {
    ScopedHandle h(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) return false;
    LARGE_INTEGER li;
    li.QuadPart = nSize;
    if (!::SetFilePointerEx(h.Get(), li, nullptr, FILE_BEGIN) || !::SetEndOfFile(h.Get())) return false;
    for (const auto& b : blocks) {
        li.QuadPart = b.first;
        DWORD dwDone = 0;
        if (!::SetFilePointerEx(h.Get(), li, nullptr, FILE_BEGIN) ||
            !::WriteFile(h.Get(), b.second.data(), static_cast<DWORD>(b.second.size()), &dwDone, nullptr) ||
            dwDone != b.second.size())
            return false;
    }
    return true;
}

}  // namespace testpaths
