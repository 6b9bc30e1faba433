// The format of a patch file from its name.
#include <gtest/gtest.h>

#include "patcher/engine/PatchFormat.h"

TEST(PatchFormat, ChosenByTheExtensionsFirstThreeLetters) {
    struct Case {
        const char* path;
        PatchFormat format;
    } cases[] = {
        {"C:\\ips\\game42.ips", PatchFormat::Ips},
        {"C:\\ips\\GAME42.BPS", PatchFormat::Bps},
        {"C:\\ips\\Hacks\\t42.Ups", PatchFormat::Ups},
        // Listed by "*42*.ips" through its 8.3 name X42~1.IPS.
        {"C:\\ips\\x42.ipsx", PatchFormat::Ips},
        {"C:\\ips\\v1.42.bps", PatchFormat::Bps},
        {"C:\\ips\\game42.txt", PatchFormat::Unknown},
        {"C:\\ips\\game42.ip", PatchFormat::Unknown},
        {"C:\\ips\\game42", PatchFormat::Unknown},
        // A dot in a folder's name is no extension of the file.
        {"C:\\x.bps\\game42", PatchFormat::Unknown},
        {"C:/x.ups/game42", PatchFormat::Unknown},
        {"", PatchFormat::Unknown},
        {nullptr, PatchFormat::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(PatchFormatOfPath(c.path), c.format) << (c.path ? c.path : "null");
}
