#include "host/RomCollection.h"

#include <algorithm>
#include <cstdlib>

bool RomCollection::Scan(const std::string& folder) {
    m_roms.clear();
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return false;
    do {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        std::string name = fd.cFileName;
        size_t dash = name.find(" - ");
        size_t dot = name.rfind('.');
        if (dash == std::string::npos || dot == std::string::npos || dot < dash) continue;
        char* end = nullptr;
        long number = std::strtol(name.c_str(), &end, 10);
        if (end != name.c_str() + dash) continue;
        RomEntry e;
        e.number = static_cast<int>(number);
        e.title = name.substr(dash + 3, dot - dash - 3);
        e.path = folder + "\\" + name;
        e.size = (static_cast<ULONGLONG>(fd.nFileSizeHigh) << 32) | fd.nFileSizeLow;
        m_roms.push_back(e);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    std::sort(m_roms.begin(), m_roms.end(),
              [](const RomEntry& a, const RomEntry& b) { return a.number < b.number; });
    return true;
}

const RomEntry* RomCollection::FromHandle(DWORD handle) const {
    if (handle == 0 || handle > m_roms.size()) return nullptr;
    return &m_roms[handle - 1];
}
