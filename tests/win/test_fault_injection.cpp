// Faults injected into the patch path: the heap running out at each of the engine's
// allocations, a host that hands over no image or asks setSize for too much, a patch or a
// readme that changed under the dialog, an output folder or file that cannot be written, and
// registry values the store never wrote. Each ends in the system's own message or in nothing,
// never in a crash, a lost or half-written file or a launch of something not written.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/CWinApp.h"
#include "framework/UniqueHandle.h"
#include "patcher/ApplyMessages.h"
#include "patcher/CApplyPatchDlg.h"
#include "patcher/PopupSequence.h"
#include "patcher/engine/ImageHeap.h"
#include "patcher/engine/IpsApplier.h"
#include "plugin/PluginExports.h"
#include "tests/support/ApplyJobFixture.h"
#include "tests/support/MessageBoxWatcher.h"
#include "tests/support/IpsText.h"
#include "tests/support/PatchDialogDriver.h"
#include "tests/support/PickerDriver.h"
#include "tests/support/PluginHost.h"
#include "tests/support/PluginRegistry.h"
#include "tests/support/StdoutCapture.h"
#include "tests/support/TestPaths.h"

using testpaths::TempDir;
using D = PatchDialogDriver;
using Strings = std::vector<std::string>;

namespace {

const char kRomName[] = "Demo Quest";
const char kOutputName[] = "patched_Demo Quest.gba";
const char* const kBaseTitle = CApplyPatchDlg::kTitleBaseFolder;

using Rec = IpsText::Rec;

// ---- the engine's heap, failing at chosen calls ----

// Counts the engine's heap calls and fails the k-th (or the k-th and all after it) the way
// realloc fails: NULL, the block passed in untouched.
class HeapFault {
public:
    struct Call {
        bool bFresh;  // a new block, not the growth of one
        size_t nBytes;
    };

    // k = 0 fails nothing and only counts.
    HeapFault(int k, bool bAllAfter) : m_old(ImageHeap::SetReallocForTesting(&Realloc)) {
        s_calls.clear();
        s_nFailAt = k;
        s_bAllAfter = bAllAfter;
        s_nFailed = 0;
    }
    ~HeapFault() { ImageHeap::SetReallocForTesting(m_old); }
    HeapFault(const HeapFault&) = delete;
    HeapFault& operator=(const HeapFault&) = delete;

    static const std::vector<Call>& Calls() { return s_calls; }
    static int Failed() { return s_nFailed; }

private:
    static void* Realloc(void* p, size_t n) {
        s_calls.push_back({p == nullptr, n});
        const int k = static_cast<int>(s_calls.size());
        if (s_nFailAt > 0 && (k == s_nFailAt || (s_bAllAfter && k > s_nFailAt))) {
            ++s_nFailed;
            return nullptr;
        }
        return std::realloc(p, n);
    }

    ImageHeap::ReallocFn m_old;
    static std::vector<Call> s_calls;
    static int s_nFailAt;
    static bool s_bAllAfter;
    static int s_nFailed;
};
std::vector<HeapFault::Call> HeapFault::s_calls;
int HeapFault::s_nFailAt = 0;
bool HeapFault::s_bAllAfter = false;
int HeapFault::s_nFailed = 0;

// Records that touch every allocation the engine makes: a record past the record buffer's
// first capacity, growth by plain and run-length records, one far beyond the end, and enough
// log lines to fill log blocks.
std::vector<Rec> ManyRecords() {
    std::vector<Rec> recs = {
        {0, "rom", 0, 0},
        {6, std::string(IpsApplier::kInitialRecordCapacity + 700, 'L'), 0, 0},
        {0x2000, "", 0x300, 'R'},
        {0x30000, "far", 0, 0},
    };
    for (uint32_t i = 0; i < 3000; ++i) recs.push_back({0x100 + i, "log line data", 0, 0});
    return recs;
}

class FaultApplyTest : public ApplyJobFixture {
protected:
    // One of the two sound ends of a run: the exact patched image, or out of memory with
    // nothing written and no output path.
    void ExpectAppliedOrNoMemory(const ApplyOutcome& out, const std::string& expected, bool* pApplied) {
        *pApplied = out.status == ApplyStatus::Written;
        if (*pApplied) {
            EXPECT_EQ(out.outPath, OutputFile());
            bool bRead = false;
            const std::string written = testpaths::ReadFileBytes(OutputFile(), &bRead);
            EXPECT_TRUE(bRead);
            EXPECT_EQ(written.size(), expected.size());
            EXPECT_TRUE(written == expected) << "the output is byte-exact";
        } else {
            EXPECT_EQ(out.status, ApplyStatus::OutOfMemory);
            EXPECT_EQ(out.outPath, "");
            EXPECT_FALSE(testpaths::FileExists(OutputFile()));
        }
        DeleteFileA(OutputFile().c_str());
    }
};

}  // namespace

TEST_F(FaultApplyTest, HeapExhaustionAtEveryEngineAllocationEndsAppliedOrInTheNoMemoryBox) {
    const std::vector<Rec> recs = ManyRecords();
    const std::string patch = m_ips.File("many42.ips");
    ASSERT_TRUE(testpaths::WriteFileBytes(patch, IpsText::Encode(recs)));
    const std::string expected = IpsText::Applied(m_host.rom, recs);

    std::vector<HeapFault::Call> calls;
    {
        HeapFault counting(0, false);
        bool bApplied = false;
        ExpectAppliedOrNoMemory(Run(patch), expected, &bApplied);
        ASSERT_TRUE(bApplied);
        calls = HeapFault::Calls();
    }
    // At least the 1-byte image, the host's setSize, the record buffer and its growth and the
    // image's growth; whatever else the engine takes from the heap is counted the same way.
    const int n = static_cast<int>(calls.size());
    ASSERT_GE(n, 5);
    ASSERT_TRUE(calls[0].bFresh && calls[0].nBytes == 1) << "the image handed to the host";

    for (bool bAllAfter : {false, true}) {
        for (int k = 1; k <= n; ++k) {
            SCOPED_TRACE((bAllAfter ? "calls from " : "call ") + std::to_string(k) + " of " + std::to_string(n) +
                         (calls[k - 1].bFresh ? ", a new block of " : ", growth to ") +
                         std::to_string(calls[k - 1].nBytes));
            m_host.bSetSizeFailed = false;
            bool bApplied = false;
            ApplyOutcome out;
            {
                HeapFault fault(k, bAllAfter);
                out = Run(patch);
                EXPECT_GE(HeapFault::Failed(), 1);
            }
            // A host whose setSize fails keeps its empty image: no ROM, nothing patched.
            if (m_host.bSetSizeFailed) {
                EXPECT_EQ(out.status, ApplyStatus::RomUnreadable);
                EXPECT_FALSE(testpaths::FileExists(OutputFile()));
                continue;
            }
            ExpectAppliedOrNoMemory(out, IpsText::Applied(m_host.rom, recs), &bApplied);
            if (k == 1) {
                EXPECT_FALSE(bApplied) << "without the first block there is no image";
            }
            // Blocks the engine only reads ahead or gathers its log in: without one it is slower.
            const bool bOptional = calls[k - 1].bFresh && k > 1 &&
                                   calls[k - 1].nBytes != IpsApplier::kInitialRecordCapacity;
            if (!bAllAfter && bOptional) {
                EXPECT_TRUE(bApplied);
            }
        }
    }
}

// Such a host's empty image was once patched and written; it is refused as an unreadable ROM.
TEST_F(FaultApplyTest, HostThatLeavesNoImageOrCannotGetOneIsAnUnreadableRomAndNothingIsWritten) {
    const std::vector<Rec> recs = {{2, "ab", 0, 0}, {6, "", 3, 'Z'}};
    const std::string patch = m_ips.File("small42.ips");
    ASSERT_TRUE(testpaths::WriteFileBytes(patch, IpsText::Encode(recs)));
    struct Case {
        const char* name;
        HostFill fill;
        bool bSetSizeFails;
    } cases[] = {
        {"setSize never called", HostFill::Nothing, false},
        {"setSize with 0", HostFill::SizeZero, false},
        {"setSize beyond the heap", HostFill::SizeTooBig, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.fill = c.fill;
        m_host.bSetSizeFailed = false;
        const ApplyOutcome out = Run(patch);
        EXPECT_EQ(m_host.bSetSizeFailed, c.bSetSizeFails);
        EXPECT_EQ(m_host.dwSizeAfter, 0u);
        EXPECT_NE(m_host.pBlockAfter, nullptr) << "the host is always left a block";
        EXPECT_EQ(out.status, ApplyStatus::RomUnreadable);
        EXPECT_EQ(out.outPath, "");
        EXPECT_FALSE(testpaths::FileExists(OutputFile()));
    }
}

namespace {

// The plug-in's resources (template 1000) for a dialog of this process, attached while it lives.
class PluginResources {
public:
    PluginResources()
        : m_module(LoadLibraryExA(testpaths::PluginDll().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {
        if (m_module) AfxDllAttach(reinterpret_cast<HINSTANCE>(m_module.Get()));
    }
    ~PluginResources() {
        if (m_module) AfxDllDetach();
    }
    PluginResources(const PluginResources&) = delete;
    PluginResources& operator=(const PluginResources&) = delete;
    bool Attached() const { return static_cast<bool>(m_module); }

private:
    ScopedModule m_module;
};

}  // namespace

// The whole OK path in this process (so the heap seam reaches it), the plug-in's resources
// attached as its start-up attaches them.
TEST_F(FaultApplyTest, HeapExhaustionThroughTheDialogShowsTheBoxAndLaunchesNothing) {
    PluginRegistry registry;
    TempDir base;
    const std::string patch = base.File("game42.ips");
    ASSERT_TRUE(testpaths::WriteFileBytes(patch, IpsText::Encode({{0, "zz", 0, 0}})));
    ASSERT_TRUE(PluginRegistry::Set("IPSBasePath", base.Path()));
    ASSERT_TRUE(PluginRegistry::Set("OutputPath", m_out.Path()));
    PluginResources resources;
    ASSERT_TRUE(resources.Attached());

    for (bool bFail : {true, false}) {
        SCOPED_TRACE(bFail ? "every heap call fails" : "no fault");
        m_host.fetches = 0;
        m_host.launched.clear();
        bool bSelected = false;
        HWND hDialog = nullptr;
        std::vector<MessageBoxWatcher::Box> boxes;
        std::string driverError;
        {
            HeapFault fault(bFail ? 1 : 0, true);
            MessageBoxWatcher watcher(IDOK, "VORTANE");
            D driver([&](HWND h) {
                hDialog = h;
                bSelected = D::SelectPatch(h, "game42.ips") && D::SetLaunch(h, true);
                D::Press(h, IDOK);
            });
            PopupSequence::Run(&m_info, &m_callbacks);
            driverError = driver.Finish();
            boxes = watcher.Boxes();
        }
        EXPECT_EQ(driverError, "");
        EXPECT_TRUE(bSelected);
        // The image handed to the host is the first block: without it the host is not asked.
        EXPECT_EQ(m_host.fetches, bFail ? 0 : 1);
        if (bFail) {
            ASSERT_EQ(boxes.size(), 1u);
            CString expected;
            expected.Format(ApplyMessages::kNoMemory, "IPS", (base.Path() + "\\game42.ips").c_str());
            EXPECT_EQ(boxes[0].text, std::string(expected));
            EXPECT_EQ(boxes[0].owner, hDialog);
            EXPECT_TRUE(m_host.launched.empty());
            EXPECT_TRUE(testpaths::FilesIn(m_out.Path()).empty());
        } else {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(m_host.launched, Strings{OutputFile()});
            EXPECT_EQ(testpaths::ReadFileBytes(OutputFile()), IpsText::Applied(m_host.rom, {{0, "zz", 0, 0}}));
        }
    }
}

// ---- through the plug-in DLL, as the host reaches it ----

namespace {

struct Outcome {
    std::string driverError;
    bool bDialogSeen = false;
    std::vector<MessageBoxWatcher::Box> boxes;
    std::string stdoutText;
};

class FaultDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_host.Error(), "");
        ASSERT_TRUE(PluginRegistry::Set("IPSBasePath", m_base.Path()));
        ASSERT_TRUE(PluginRegistry::Set("OutputPath", m_out.Path()));
        m_host.m_rom = std::string("ROMDATA!", 8);
    }

    void Put(const std::string& relative, const std::string& content = "x") {
        ASSERT_TRUE(testpaths::WriteFileBytes(m_base.File(relative), content)) << relative;
    }

    Outcome Open(D::Script script) {
        Outcome out;
        MessageBoxWatcher boxes(IDOK, "VORTANE");
        StdoutCapture capture;
        D driver(std::move(script));
        m_host.Click(kRomName, 42);
        out.driverError = driver.Finish();
        out.stdoutText = capture.Finish();
        out.bDialogSeen = driver.DialogSeen();
        out.boxes = boxes.Boxes();
        return out;
    }
    // Selects the patch, ticks the launch box and presses OK.
    Outcome OkWith(const std::string& item, bool* pSelected) {
        return Open([=](HWND h) {
            *pSelected = D::SelectPatch(h, item) && D::SetLaunch(h, true);
            D::Press(h, IDOK);
        });
    }
    std::string OutputFile() const { return m_out.File(kOutputName); }

    PluginRegistry m_registry;
    TempDir m_base, m_out;
    PluginHost m_host;
};

}  // namespace

TEST_F(FaultDialogTest, PatchDeletedBetweenListingAndOkIsOnlyLogged) {
    Put("gone42.ips", IpsText::Encode({{0, "zz", 0, 0}}));
    bool bSelected = false, bDeleted = false;
    Outcome out = Open([&](HWND h) {
        bSelected = D::SelectPatch(h, "gone42.ips") && D::SetLaunch(h, true);
        bDeleted = DeleteFileA(m_base.File("gone42.ips").c_str()) != FALSE;
        D::Press(h, IDOK);
    });
    EXPECT_EQ(out.driverError, "");
    ASSERT_TRUE(bSelected);
    ASSERT_TRUE(bDeleted);
    EXPECT_EQ(m_host.FetchCalls(), 1) << "the host is asked before the patch is opened";
    EXPECT_NE(out.stdoutText.find("Fichier IPS <" + m_base.File("gone42.ips") + "> introuvable\n"), std::string::npos)
        << out.stdoutText;
    EXPECT_TRUE(out.boxes.empty());
    EXPECT_TRUE(testpaths::FilesIn(m_out.Path()).empty());
    EXPECT_TRUE(m_host.Launched().empty());
}

// Windows refuses both; Wine leaves the folder's attribute to Unix permissions, which root
// passes. Either end is sound: the whole image written and launched, or the write-error box
// with the earlier file as it was and nothing launched.
TEST_F(FaultDialogTest, ReadOnlyOutputIsWrittenWholeOrReportedAndNeverLaunchedUnwritten) {
    Put("good42.ips", IpsText::Encode({{1, "Z", 0, 0}}));
    const std::string patched = "RZMDATA!";
    struct Case {
        const char* name;
        bool bReadOnlyFolder;  // else a read-only output of an earlier run
    } cases[] = {
        {"read-only output folder", true},
        {"read-only earlier output", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir out;
        const std::string target = out.File(kOutputName);
        const std::string guarded = c.bReadOnlyFolder ? out.Path() : target;
        if (!c.bReadOnlyFolder) {
            ASSERT_TRUE(testpaths::WriteFileBytes(target, "earlier"));
        }
        ASSERT_TRUE(SetFileAttributesA(guarded.c_str(), FILE_ATTRIBUTE_READONLY));
        ASSERT_TRUE(PluginRegistry::Set("OutputPath", out.Path()));
        bool bSelected = false;
        Outcome result = OkWith("good42.ips", &bSelected);
        SetFileAttributesA(guarded.c_str(), c.bReadOnlyFolder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL);
        ASSERT_TRUE(bSelected);
        EXPECT_EQ(result.driverError, "");
        EXPECT_EQ(m_host.FetchCalls(), 1);
        if (result.boxes.empty()) {
            std::printf("observed (%s): written and launched\n", c.name);
            EXPECT_EQ(testpaths::ReadFileBytes(target), patched);
            EXPECT_EQ(m_host.Launched(), Strings{target});
        } else {
            std::printf("observed (%s): the write-error box\n", c.name);
            ASSERT_EQ(result.boxes.size(), 1u);
            EXPECT_EQ(result.boxes[0].caption, "VORTANE");
            CString expected;
            expected.Format(ApplyMessages::kWriteError, target.c_str());
            EXPECT_EQ(result.boxes[0].text, std::string(expected));
            EXPECT_TRUE(m_host.Launched().empty());
            bool bExists = false;
            const std::string left = testpaths::ReadFileBytes(target, &bExists);
            EXPECT_EQ(left, c.bReadOnlyFolder ? "" : "earlier");
            EXPECT_EQ(bExists, !c.bReadOnlyFolder);
        }
    }
}

TEST_F(FaultDialogTest, ReadmeThatIsAFolderShowsNothingNewAndTheDialogGoesOn) {
    const std::string readme = "Lisez-moi\r\n";
    Put("first42.ips", IpsText::Encode({{0, "zz", 0, 0}}));
    Put("first42.txt", readme);
    Put("folder42.ips", IpsText::Encode({{1, "Y", 0, 0}}));
    ASSERT_TRUE(CreateDirectoryA(m_base.File("folder42.txt").c_str(), nullptr));
    ASSERT_TRUE(testpaths::WriteFileBytes(m_base.File("folder42.txt\\inside.txt"), "inside"));

    std::string pathBefore, pathAfter, textAfter;
    bool bSelected = false;
    Outcome out = Open([&](HWND h) {
        bSelected = D::SelectPatch(h, "first42.ips");
        pathBefore = D::Text(h, 2018);
        bSelected = bSelected && D::SelectPatch(h, "folder42.ips");
        pathAfter = D::Text(h, 2018);
        textAfter = D::ViewerText(h);
        bSelected = bSelected && D::SetLaunch(h, true);
        D::Press(h, IDOK);
    });
    EXPECT_EQ(out.driverError, "");
    ASSERT_TRUE(bSelected);
    EXPECT_EQ(pathBefore, m_base.File("first42.txt"));
    EXPECT_EQ(pathAfter, pathBefore) << "the folder is no readme";
    EXPECT_EQ(textAfter, readme);
    EXPECT_TRUE(out.boxes.empty());
    // The dialog still applies the patch selected last.
    EXPECT_EQ(testpaths::ReadFileBytes(OutputFile()), "RYMDATA!");
    EXPECT_EQ(m_host.Launched(), Strings{OutputFile()});
}

TEST_F(FaultDialogTest, RegistryValuesOfAnotherTypeOrLengthNeverGiveAnUnendedPath) {
    Put("game42.ips", IpsText::Encode({}));
    auto dword = [](DWORD v) { return std::string(reinterpret_cast<const char*>(&v), sizeof v); };
    // What the dialog shows for the folder, or that the picker was asked (the value read as missing).
    const char kAsked[] = "<picker asked>";
    struct Case {
        const char* name;
        DWORD type;
        std::string data;  // stored as it is, with no zero added
        std::string shown;
    } cases[] = {
        {"dword", REG_DWORD, dword(0x00585A59), "YZX"},
        {"dword_zero", REG_DWORD, dword(0), ""},
        {"empty_expand_sz", REG_EXPAND_SZ, std::string(1, '\0'), ""},
        {"binary_without_zero", REG_BINARY, std::string("C:\\bin", 6), "C:\\bin"},
        {"multi_sz", REG_MULTI_SZ, std::string("C:\\one\0C:\\two\0\0", 16), "C:\\one"},
        {"sz_300", REG_SZ, std::string(299, 'p') + '\0', kAsked},
        {"expand_sz_260_without_zero", REG_EXPAND_SZ, std::string(260, 'q'), kAsked},
        {"binary_260_without_zero", REG_BINARY, std::string(260, 'b'), kAsked},
    };
    for (const char* value : {"IPSBasePath", "OutputPath"}) {
        const bool bBase = std::string(value) == "IPSBasePath";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(value) + " " + c.name);
            ASSERT_TRUE(PluginRegistry::Set("IPSBasePath", m_base.Path()));
            ASSERT_TRUE(PluginRegistry::Set("OutputPath", m_out.Path()));
            {
                ScopedRegKey key;
                ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kessendrale\\Plugins\\VORTANE", key.Put()),
                          ERROR_SUCCESS);
                ASSERT_EQ(RegSetValueExA(key.Get(), value, 0, c.type, reinterpret_cast<const BYTE*>(c.data.data()),
                                         static_cast<DWORD>(c.data.size())),
                          ERROR_SUCCESS);
            }
            bool bPickerAsked = false;
            PickerDriver picker([&](HWND h) {
                bPickerAsked = true;
                PickerDriver::Press(h, IDCANCEL);
            });
            std::string shown;
            Outcome out = Open([&](HWND h) {
                shown = D::Text(h, bBase ? 1001 : 1008);
                D::Press(h, IDCANCEL);
            });
            picker.Finish();
            EXPECT_EQ(out.driverError == "", out.bDialogSeen) << out.driverError;
            // An empty base names no folder (it would be the whole drive): asked for like a
            // missing one.
            const bool bAsked = c.shown == kAsked || (bBase && c.shown.empty());
            if (bAsked) {
                EXPECT_TRUE(bPickerAsked || !out.bDialogSeen || shown.empty());
                if (bBase) {
                    EXPECT_TRUE(bPickerAsked) << "a base folder that cannot be read is asked for";
                    EXPECT_FALSE(out.bDialogSeen);
                    ASSERT_EQ(out.boxes.size(), 1u);
                    EXPECT_EQ(out.boxes[0].text, kBaseTitle);
                    EXPECT_EQ(out.boxes[0].owner, nullptr) << "no dialog is there to own it";
                } else {
                    EXPECT_TRUE(out.bDialogSeen);
                    EXPECT_EQ(shown, "") << "an output folder that cannot be read is left unset";
                }
            } else {
                EXPECT_TRUE(out.bDialogSeen);
                EXPECT_FALSE(bPickerAsked);
                EXPECT_EQ(shown, c.shown);
                EXPECT_TRUE(out.boxes.empty());
            }
        }
    }
}
