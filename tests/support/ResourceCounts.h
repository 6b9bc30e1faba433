#pragma once
// This process's kernel handles, GDI objects and USER objects at one moment, for tests
// that check that an operation gives back everything it took.
//
// Wine answers 0 to GetProcessHandleCount and GetGuiResources, with success. Where the
// system does not count, the figures come from elsewhere: the handle values that
// GetHandleInformation accepts (up to a run of 1,024 free ones), the GDI handle indices
// that GetObjectType knows (stock objects included), and this process's windows (by
// enumeration) plus menus, icons and cursors (by handle index; shared system cursors
// included). The two ways give different totals, so compare snapshots, never a snapshot
// with a number.

#include <windows.h>

#include <string>

struct ResourceCounts {
    DWORD dwHandles = 0;
    DWORD dwGdiObjects = 0;
    DWORD dwUserObjects = 0;
    // GDI objects by GetObjectType's type (OBJ_PEN .. OBJ_COLORSPACE), when the count is our
    // own; all zero where the system counts (it gives a total only).
    static constexpr int kGdiTypes = OBJ_COLORSPACE + 1;
    DWORD adwGdiByType[kGdiTypes] = {};

    static ResourceCounts Take();

    // Which counts are not the system's own.
    static bool OwnHandleCount();
    static bool OwnGdiCount();
    static bool OwnUserCount();

    bool operator==(const ResourceCounts& o) const {
        return dwHandles == o.dwHandles && dwGdiObjects == o.dwGdiObjects && dwUserObjects == o.dwUserObjects;
    }
    bool operator!=(const ResourceCounts& o) const { return !(*this == o); }
    // "handles 23 (own count), GDI 36 (own count: DC 9, region 9, ...), USER 4 (own count)",
    // for failure messages.
    std::string Describe() const;
};
