// The settings store against the real registry. One test case: every step shares the
// plug-in's one key, and test processes run in parallel.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "boundary/SettingsStore.h"
#include "tests/support/PluginRegistry.h"

namespace {

const char kParentKey[] = "SOFTWARE\\Kessendrale";
const char kPluginKey[] = "SOFTWARE\\Kessendrale\\Plugins\\VORTANE";
const DWORD kCallerBuffer = 260;

bool KeyExists(const char* path) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
}

// The raw value as the registry holds it.
bool RawValue(const char* name, DWORD* pType, std::string* pData) {
    HKEY h = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kPluginKey, 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    char data[1024];
    DWORD cb = sizeof data;
    LONG rc = RegQueryValueExA(h, name, nullptr, pType, reinterpret_cast<BYTE*>(data), &cb);
    RegCloseKey(h);
    if (rc != ERROR_SUCCESS) return false;
    pData->assign(data, cb);
    return true;
}

bool WriteRaw(const char* name, DWORD type, const std::string& data) {
    HKEY h = nullptr;
    if (RegCreateKeyA(HKEY_LOCAL_MACHINE, kPluginKey, &h) != ERROR_SUCCESS) return false;
    LONG rc = RegSetValueExA(h, name, 0, type, reinterpret_cast<const BYTE*>(data.data()),
                             static_cast<DWORD>(data.size()));
    RegCloseKey(h);
    return rc == ERROR_SUCCESS;
}

// ReadSetting into the callers' 260-byte buffer, with a guard zone behind it.
struct ReadBack {
    BOOL result;
    std::string text;
    bool guardIntact;
};
ReadBack Read(const char* name) {
    char buf[kCallerBuffer + 64];
    memset(buf, 'G', sizeof buf);
    ReadBack r;
    r.result = ReadSetting(name, buf, kCallerBuffer);
    r.guardIntact = std::string(buf + kCallerBuffer, 64) == std::string(64, 'G');
    r.text = r.result ? std::string(buf, strnlen(buf, kCallerBuffer)) : std::string();
    return r;
}

}  // namespace

TEST(SettingsStore, WritesAndReadsStringValuesUnderThePluginKey) {
    // The dialog tests of other processes use the same key.
    PluginRegistry keyInUse;
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kParentKey);
    ASSERT_FALSE(KeyExists(kParentKey));

    {
        SCOPED_TRACE("a value never written, with no key at all");
        EXPECT_EQ(Read("IPSBasePath").result, 0);
    }
    {
        SCOPED_TRACE("writing creates the key and its parents; data is the string and its zero");
        const std::string path = "C:\\Patches\\%USERPROFILE%";
        EXPECT_EQ(WriteSetting("IPSBasePath", path.c_str()), 1);
        EXPECT_TRUE(KeyExists(kPluginKey));
        DWORD type = 0;
        std::string data;
        ASSERT_TRUE(RawValue("IPSBasePath", &type, &data));
        EXPECT_EQ(type, static_cast<DWORD>(REG_EXPAND_SZ));
        EXPECT_EQ(data, path + '\0');
        ReadBack r = Read("IPSBasePath");
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.text, path) << "nothing expands the % reference";
    }
    {
        SCOPED_TRACE("a value of the existing key that was never written");
        EXPECT_EQ(Read("OutputPath").result, 0);
    }
    {
        SCOPED_TRACE("a plain REG_SZ written by other means");
        ASSERT_TRUE(WriteRaw("OutputPath", REG_SZ, std::string("D:\\Roms\\Out") + '\0'));
        ReadBack r = Read("OutputPath");
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.text, "D:\\Roms\\Out");
    }
    {
        SCOPED_TRACE("the empty string is one zero byte");
        EXPECT_EQ(WriteSetting("EmptyPath", ""), 1);
        DWORD type = 0;
        std::string data;
        ASSERT_TRUE(RawValue("EmptyPath", &type, &data));
        EXPECT_EQ(data, std::string(1, '\0'));
        ReadBack r = Read("EmptyPath");
        EXPECT_EQ(r.result, 1);
        EXPECT_EQ(r.text, "");
    }

    // Lengths against the 260-byte buffer, for strings this store wrote and for data
    // without a terminating zero written by other means (the type is not looked at).
    struct Case {
        const char* name;
        bool viaWriteSetting;
        DWORD type;
        int length;
        BOOL expected;
    } cases[] = {
        {"Len259", true, 0, 259, 1},
        {"Len260", true, 0, 260, 0},
        {"Len1000", true, 0, 1000, 0},
        {"Bare259", false, REG_BINARY, 259, 1},
        {"Bare260", false, REG_BINARY, 260, 0},
        {"BareSz0", false, REG_SZ, 0, 1},
        {"BareSz259", false, REG_SZ, 259, 1},
        {"BareSz260", false, REG_SZ, 260, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string value(c.length, 'p');
        if (c.viaWriteSetting)
            ASSERT_EQ(WriteSetting(c.name, value.c_str()), 1);
        else
            ASSERT_TRUE(WriteRaw(c.name, c.type, value));
        ReadBack r = Read(c.name);
        EXPECT_EQ(r.result, c.expected);
        if (c.expected) {
            EXPECT_EQ(r.text, value);
        }
        EXPECT_TRUE(r.guardIntact) << "nothing is written past the buffer";
    }

    {
        SCOPED_TRACE("a buffer too small for what fits in 260");
        char small[8];
        EXPECT_EQ(ReadSetting("IPSBasePath", small, sizeof small), 0);
        EXPECT_EQ(ReadSetting("IPSBasePath", small, 0), 0);
    }
    RegDeleteTreeA(HKEY_LOCAL_MACHINE, kParentKey);
}
