#include "host/RomCollection.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwchar>

#include "framework/UniqueHandle.h"
#include "host/WidePath.h"

bool RomCollection::Scan(const std::string& folder) {
    m_roms.clear();
    std::wstring full = WidePath::Full(WidePath::FromAnsi(folder));
    if (!full.empty() && full.back() == L'\\') full.pop_back();
    WIN32_FIND_DATAW fd;
    ScopedFindHandle find(FindFirstFileW(WidePath::Openable(full + L"\\*").c_str(), &fd));
    if (!find) return false;
    do {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        std::wstring name = fd.cFileName;
        size_t dash = name.find(L" - ");
        size_t dot = name.rfind(L'.');
        if (dash == std::wstring::npos || dot == std::wstring::npos || dot < dash + 3) continue;
        wchar_t* end = nullptr;
        errno = 0;
        long number = std::wcstol(name.c_str(), &end, 10);
        if (end != name.c_str() + dash || errno == ERANGE || number < INT_MIN || number > INT_MAX) continue;
        RomEntry e;
        e.number = static_cast<int>(number);
        e.wideTitle = name.substr(dash + 3, dot - dash - 3);
        e.title = WidePath::ToAnsi(e.wideTitle);
        e.path = folder + "\\" + WidePath::ToAnsi(name);
        e.openPath = WidePath::Openable(full + L"\\" + name);
        e.size = (static_cast<ULONGLONG>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
        m_roms.push_back(e);
    } while (FindNextFileW(find.Get(), &fd));
    std::stable_sort(m_roms.begin(), m_roms.end(),
                     [](const RomEntry& a, const RomEntry& b) { return a.number < b.number; });
    return true;
}

const RomEntry* RomCollection::FromHandle(DWORD handle) const {
    if (handle == 0 || handle > m_roms.size()) return nullptr;
    return &m_roms[handle - 1];
}

int RomCollection::IndexOfNumber(int number) const {
    for (size_t i = 0; i < m_roms.size(); ++i)
        if (m_roms[i].number == number) return static_cast<int>(i);
    return -1;
}
