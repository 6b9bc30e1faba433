// The patch engine's glue: host callback, patch file, standard output, message boxes and
// the output file, on real files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "patcher/CApplyPatchDlg.h"
#include "patcher/engine/ImageHeap.h"
#include "plugin/PluginExports.h"
#include "tests/support/IpsText.h"
#include "tests/support/MessageBoxWatcher.h"
#include "tests/support/StdoutCapture.h"
#include "tests/support/TestPaths.h"

using testpaths::TempDir;

namespace {

// The stand-in for the host's side of fetchRomImage.
struct FakeHost {
    std::string rom;            // the image handed over
    int calls = 0;
    DWORD handle = 0, minusOne = 0;
    SetSizeProc setSize = nullptr;
    std::string createOnFetch;  // a patch that only exists once the host was asked
    std::string createContent;
};
FakeHost* g_host = nullptr;

void WINAPI Fetch(void** ppBuf, DWORD* pSize, DWORD handle, DWORD minusOne, SetSizeProc pfnSetSize) {
    FakeHost& h = *g_host;
    ++h.calls;
    h.handle = handle;
    h.minusOne = minusOne;
    h.setSize = pfnSetSize;
    if (!h.createOnFetch.empty()) testpaths::WriteFileBytes(h.createOnFetch, h.createContent);
    if (h.rom.empty()) return;
    void* p = pfnSetSize(ppBuf, pSize, static_cast<DWORD>(h.rom.size()));
    memcpy(p, h.rom.data(), h.rom.size());
}


class ApplyPatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_host = &m_host;
        m_info.romHandle = 0xC0FFEE;
        m_info.romName = "Demo Quest";
        m_info.romNumber = 42;
        m_callbacks.fetchRomImage = &Fetch;
        m_dlg.m_strOutputFolder = m_out.Path().c_str();
    }
    void TearDown() override { g_host = nullptr; }

    // Runs ApplyPatch with standard output and message boxes captured.
    CString Apply(const std::string& patchPath) {
        CString out;
        MessageBoxWatcher boxes;
        StdoutCapture capture;
        m_dlg.ApplyPatch(patchPath.c_str(), &out);
        m_stdout = capture.Finish();
        m_boxes = boxes.Boxes();
        return out;
    }
    std::string OutputFile() const { return m_out.File("patched_Demo Quest.gba"); }

    TempDir m_ips, m_out;
    FakeHost m_host;
    HostRomInfo m_info = {};
    HostCallbacks m_callbacks = {};
    CApplyPatchDlg m_dlg{&m_info, &m_callbacks};
    std::string m_stdout;
    std::vector<MessageBoxWatcher::Box> m_boxes;
};

}  // namespace

TEST_F(ApplyPatchTest, WritesThePatchedImageAndLogsPlainRecords) {
    m_host.rom = std::string("ROMDATA!", 8);
    std::string patch = m_ips.File("game42.ips");
    testpaths::WriteFileBytes(patch, IpsText::Encode({{0, "rom", 0, 0}, {8, std::string("xy\0z", 4), 0, 0},
                                                      {0x0A, "", 3, 'Q'}}));
    CString out = Apply(patch);

    EXPECT_EQ(std::string(out), OutputFile());
    EXPECT_EQ(testpaths::ReadFileBytes(OutputFile()), std::string("romDATA!xyQQQ", 13));
    EXPECT_EQ(m_stdout,
              "Offset 0x000000 : modifications :<rom>\n"
              "Offset 0x000008 : modifications :<xy>\n");
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_EQ(m_host.calls, 1);
    EXPECT_EQ(m_host.handle, 0xC0FFEEu);
    EXPECT_EQ(m_host.minusOne, 0xFFFFFFFFu);
    EXPECT_EQ(m_host.setSize, &setSize);
}

TEST_F(ApplyPatchTest, AsksTheHostBeforeOpeningThePatch) {
    // The patch appears only while the host is being asked for the image.
    m_host.rom = "abc";
    std::string patch = m_ips.File("late.ips");
    m_host.createOnFetch = patch;
    m_host.createContent = IpsText::Encode({{1, "Z", 0, 0}});
    EXPECT_FALSE(Apply(patch).IsEmpty());
    EXPECT_EQ(testpaths::ReadFileBytes(OutputFile()), "aZc");
}

TEST_F(ApplyPatchTest, MissingPatchIsOnlyLogged) {
    m_host.rom = "abc";
    std::string patch = m_ips.File("nothere.ips");
    CString out = Apply(patch);
    EXPECT_TRUE(out.IsEmpty());
    EXPECT_EQ(m_host.calls, 1);
    EXPECT_EQ(m_stdout, "Fichier IPS <" + patch + "> introuvable\n");
    EXPECT_TRUE(m_boxes.empty());
    EXPECT_FALSE(testpaths::FileExists(OutputFile()));
}

TEST_F(ApplyPatchTest, ParseErrorsShowTheSystemTextAndWriteNothing) {
    m_host.rom = "abc";
    const std::string cases[] = {
        "PAT",                              // short header
        IpsText::Encode({{0, "x", 0, 0}}, false),              // no end marker
        IpsText::Encode({{0, "xyz", 0, 0}}, false).substr(0, 11),  // cut inside the data
    };
    for (const std::string& content : cases) {
        std::string patch = m_ips.File("bad.ips");
        testpaths::WriteFileBytes(patch, content);
        CString out = Apply(patch);
        EXPECT_TRUE(out.IsEmpty());
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_EQ(m_boxes[0].caption, "VORTANE");
        EXPECT_EQ(m_boxes[0].text, "Erreur sur le parse du fichier " + patch + ". Fichier incorrect?");
        EXPECT_FALSE(testpaths::FileExists(OutputFile()));
    }
}

TEST_F(ApplyPatchTest, UnwritableOutputIsReportedAndNotLaunched) {
    m_host.rom = "abc";
    std::string patch = m_ips.File("ok.ips");
    testpaths::WriteFileBytes(patch, IpsText::Encode({}));
    m_dlg.m_strOutputFolder = m_out.File("no such folder").c_str();
    CString out = Apply(patch);
    EXPECT_TRUE(out.IsEmpty());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, "VORTANE");
    EXPECT_NE(m_boxes[0].text.find(m_out.File("no such folder") + "\\patched_Demo Quest.gba"), std::string::npos)
        << m_boxes[0].text;
}

TEST_F(ApplyPatchTest, RomNameCannotLeaveTheOutputFolder) {
    struct Case {
        const char* romName;
        const char* fileName;
    } cases[] = {
        {"..\\..\\evil", "patched_.._.._evil.gba"},
        {"a/b:c*d?e\"f<g>h|i", "patched_a_b_c_d_e_f_g_h_i.gba"},
        {"tab\there\x01", "patched_tab_here_.gba"},
        {"", "patched_.gba"},
        {"Pok\xE9mon (F)", "patched_Pok\xE9mon (F).gba"},
    };
    std::string patch = m_ips.File("p.ips");
    testpaths::WriteFileBytes(patch, IpsText::Encode({}));
    m_host.rom = "r";
    for (const Case& c : cases) {
        m_info.romName = c.romName;
        CString out = Apply(patch);
        EXPECT_EQ(std::string(out), m_out.File(c.fileName)) << c.romName;
        EXPECT_TRUE(testpaths::FileExists(m_out.File(c.fileName))) << c.romName;
    }
}

namespace {
int g_failAt = 0;
void* FailingRealloc(void* p, size_t n) { return --g_failAt == 0 ? nullptr : realloc(p, n); }
}  // namespace

TEST_F(ApplyPatchTest, HeapExhaustionWritesNothing) {
    m_host.rom = "abc";
    std::string patch = m_ips.File("grow.ips");
    testpaths::WriteFileBytes(patch, IpsText::Encode({{0x1000, "far", 0, 0}}));
    // Calls: the 1-byte image, the host's setSize, the read-ahead block, the log's block, the
    // record buffer, then the growth.
    g_failAt = 6;
    ImageHeap::ReallocFn old = ImageHeap::SetReallocForTesting(&FailingRealloc);
    CString out = Apply(patch);
    ImageHeap::SetReallocForTesting(old);
    EXPECT_TRUE(out.IsEmpty());
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0].caption, "VORTANE");
    EXPECT_FALSE(testpaths::FileExists(OutputFile()));
}

TEST_F(ApplyPatchTest, WithoutCallbacksPatchesAnEmptyImage) {
    m_callbacks.fetchRomImage = nullptr;
    std::string patch = m_ips.File("p.ips");
    testpaths::WriteFileBytes(patch, IpsText::Encode({{2, "AB", 0, 0}}));
    EXPECT_FALSE(Apply(patch).IsEmpty());
    EXPECT_EQ(testpaths::ReadFileBytes(OutputFile()), std::string("\0\0AB", 4));
}
