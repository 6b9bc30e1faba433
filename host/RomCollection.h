#pragma once
// The host's list of ROMs: the files of one folder named "<number> - <title>.<ext>", listed
// and later opened through the wide file API, so that any name and any path length serves.

#include <windows.h>

#include <string>
#include <vector>

struct RomEntry {
    int number;
    std::string title;  // shown to the plug-in as the ROM's name (ANSI: '?' for what it lacks)
    std::wstring wideTitle;  // shown in the host's list
    std::string path;   // for messages (ANSI)
    std::wstring openPath;  // what CreateFileW is given
    ULONGLONG size;  // bytes
};

class RomCollection {
public:
    bool Scan(const std::string& folder);
    const std::vector<RomEntry>& Roms() const { return m_roms; }
    // The ROM a handle names (handles are 1-based list positions), or NULL.
    const RomEntry* FromHandle(DWORD handle) const;
    static DWORD HandleOf(size_t index) { return static_cast<DWORD>(index + 1); }
    // The list position of the first ROM with that number, or -1.
    int IndexOfNumber(int number) const;

private:
    std::vector<RomEntry> m_roms;
};
