// The plug-in as a host sees it: loaded by file name, exports resolved by name.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <set>
#include <string>

#include "boundary/HostTypes.h"
#include "tests/support/TestPaths.h"

namespace {

typedef const char*(WINAPI* TextProc)();
typedef void(WINAPI* InitPluginProc)(FetchRomImageProc, LaunchRomProc, DWORD, DWORD);
typedef void(WINAPI* ClickProc)(DWORD, const HostRomInfo*);

class PluginDll : public ::testing::Test {
protected:
    void SetUp() override {
        m_h = LoadLibraryA(testpaths::PluginDll().c_str());
        ASSERT_NE(m_h, nullptr) << testpaths::PluginDll() << " error " << GetLastError();
    }
    void TearDown() override {
        if (m_h) FreeLibrary(m_h);
    }
    template <class T>
    T Proc(const char* name) {
        return reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(m_h, name)));
    }
    HMODULE m_h = nullptr;
};

}  // namespace

TEST_F(PluginDll, IdentityTextsAreExactAndStable) {
    struct Case {
        const char* exportName;
        const char* bytes;
    } cases[] = {
        {"getName", "VORTANE"},
        {"getVersion", "1.0"},
        {"getAuthor", "Zerfal & Ombrik"},
        {"getSDKVersion", "0.1"},
        {"getSmallComment", "Ce module applique un ou plusieurs fichiers IPS \xE0 la ROM."},
        {"inPopupMenuHave", "VORTANE"},
    };
    for (const Case& c : cases) {
        TextProc f = Proc<TextProc>(c.exportName);
        ASSERT_NE(f, nullptr) << c.exportName;
        const char* first = f();
        EXPECT_EQ(memcmp(first, c.bytes, strlen(c.bytes) + 1), 0) << c.exportName;
        EXPECT_EQ(f(), first) << c.exportName;
        EXPECT_EQ(f(), first) << c.exportName;
    }
    // The comment's accented letter is one byte.
    EXPECT_EQ(strlen(Proc<TextProc>("getSmallComment")()), 57u);
}

TEST_F(PluginDll, ExportsExactlyTheNineFunctions) {
    auto* base = reinterpret_cast<const BYTE*>(m_h);
    auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    ASSERT_NE(dir.VirtualAddress, 0u);
    auto* exp = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
    auto* names = reinterpret_cast<const DWORD*>(base + exp->AddressOfNames);
    std::set<std::string> found;
    for (DWORD i = 0; i < exp->NumberOfNames; ++i) found.insert(reinterpret_cast<const char*>(base + names[i]));
    std::set<std::string> expected = {"getName",         "getVersion", "getAuthor",       "getSDKVersion",
                                      "getSmallComment", "initPlugin", "inPopupMenuHave", "setSize",
                                      "onPopupMenuHaveClick"};
    EXPECT_EQ(found, expected);
    EXPECT_EQ(exp->NumberOfFunctions, 9u);
}

TEST_F(PluginDll, SetSizeResizesOnTheModuleHeap) {
    auto setSize = Proc<SetSizeProc>("setSize");
    ASSERT_NE(setSize, nullptr);

    // A null block gives a new one.
    void* buf = nullptr;
    DWORD size = 123;
    void* p = setSize(&buf, &size, 8);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(buf, p);
    EXPECT_EQ(size, 8u);
    memcpy(buf, "ABCDEFGH", 8);

    // Grow keeps all, shrink keeps the prefix; the size is the last one asked for.
    EXPECT_NE(setSize(&buf, &size, 1 << 20), nullptr);
    EXPECT_EQ(size, 1u << 20);
    EXPECT_EQ(memcmp(buf, "ABCDEFGH", 8), 0);
    EXPECT_NE(setSize(&buf, &size, 3), nullptr);
    EXPECT_NE(setSize(&buf, &size, 5), nullptr);
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(memcmp(buf, "ABC", 3), 0);

    // Size 0 still leaves a block the plug-in can release.
    EXPECT_NE(setSize(&buf, &size, 0), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_NE(buf, nullptr);

    // A request the heap cannot meet changes nothing.
    void* before = setSize(&buf, &size, 4);
    memcpy(buf, "WXYZ", 4);
    EXPECT_EQ(setSize(&buf, &size, 0xFFFFFFF0u), nullptr);
    EXPECT_EQ(buf, before);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(memcmp(buf, "WXYZ", 4), 0);

    // Missing variables are refused, not written through.
    EXPECT_EQ(setSize(nullptr, &size, 4), nullptr);
    EXPECT_EQ(setSize(&buf, nullptr, 4), nullptr);
    free(buf);  // the plug-in and this program share the C runtime's heap
}

TEST_F(PluginDll, PopupClickAndInitPluginReturn) {
    auto init = Proc<InitPluginProc>("initPlugin");
    auto click = Proc<ClickProc>("onPopupMenuHaveClick");
    ASSERT_NE(init, nullptr);
    ASSERT_NE(click, nullptr);
    // Wrong stack cleanup in either would crash on return.
    init(nullptr, nullptr, 0x1234, 0x5678);
    init(nullptr, nullptr, 0, 0);
    // Without a record the click ends at once (the dialog's own tests open it).
    click(0xDEADBEEF, nullptr);
    SUCCEED();
}
