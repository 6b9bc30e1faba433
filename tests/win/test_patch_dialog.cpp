// The patch dialog as the host reaches it: vortane.dll loaded by path, the pop-up export
// clicked, the dialog driven from a second thread by messages, its controls, the viewer's
// copy, the registry, the output file and the host's callbacks read back.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/UniqueHandle.h"
#include "patcher/ApplyMessages.h"
#include "patcher/CApplyPatchDlg.h"
#include "tests/support/MessageBoxWatcher.h"
#include "tests/support/IpsText.h"
#include "tests/support/PatchDialogDriver.h"
#include "tests/support/PickerDriver.h"
#include "tests/support/PluginHost.h"
#include "tests/support/PluginRegistry.h"
#include "tests/support/PopupMenuDriver.h"
#include "tests/support/TestPaths.h"
#include "tests/support/UnixSide.h"
#include "tests/support/ViewerFixture.h"
#include "uidriver/WindowWait.h"

using testpaths::TempDir;
using D = PatchDialogDriver;
using Strings = std::vector<std::string>;

namespace {

const char* const kBaseTitle = CApplyPatchDlg::kTitleBaseFolder;
const char* const kOutputTitle = CApplyPatchDlg::kTitleOutputFolder;

// A box text: the product's format filled with one path.
std::string Filled(const char* pszFormat, const std::string& path) {
    CString text;
    text.Format(pszFormat, path.c_str());
    return std::string(text);
}
const char kRomName[] = "Demo Quest";
const char kOutputName[] = "patched_Demo Quest.gba";

using Rec = IpsText::Rec;

std::string Setting(const char* pszName) {
    std::string value;
    return PluginRegistry::Get(pszName, &value) ? value : "<missing>";
}

struct Outcome {
    std::string driverError;
    bool bDialogSeen = false;
    std::vector<MessageBoxWatcher::Box> boxes;
};

class PatchDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_host.Error(), "");
        ASSERT_TRUE(PluginRegistry::Set("IPSBasePath", m_base.Path()));
        ASSERT_TRUE(PluginRegistry::Set("OutputPath", m_out.Path()));
        m_host.m_rom = std::string("ROMDATA!", 8);
    }

    // Writes a file below dir, making the folders on the way.
    static void Put(const TempDir& dir, const std::string& relative, const std::string& content = "x") {
        for (size_t i = relative.find('\\'); i != std::string::npos; i = relative.find('\\', i + 1))
            CreateDirectoryA(dir.File(relative.substr(0, i)).c_str(), nullptr);
        ASSERT_TRUE(testpaths::WriteFileBytes(dir.File(relative), content)) << relative;
    }
    void Put(const std::string& relative, const std::string& content = "x") { Put(m_base, relative, content); }

    // The pop-up sequence with the script on its dialog; message boxes are answered with OK.
    Outcome Open(D::Script script, int nRomNumber = 42) {
        Outcome out;
        MessageBoxWatcher boxes(IDOK, "VORTANE");
        D driver(std::move(script));
        m_host.Click(kRomName, nRomNumber);
        out.driverError = driver.Finish();
        out.bDialogSeen = driver.DialogSeen();
        out.boxes = boxes.Boxes();
        return out;
    }

    std::string OutputFile() const { return m_out.File(kOutputName); }

    PluginRegistry m_registry;
    TempDir m_base, m_out;
    PluginHost m_host;
};

}  // namespace

TEST_F(PatchDialogTest, ShowsCaptionRomNameAndBothFolders) {
    for (bool bOutputSet : {true, false}) {
        SCOPED_TRACE(bOutputSet ? "output folder stored" : "no output folder");
        if (!bOutputSet) PluginRegistry::Delete("OutputPath");
        std::string caption, rom, base, output;
        bool bEditsDisabled = false;
        Outcome out = Open([&](HWND h) {
            caption = D::Text(h, 0);
            rom = D::Text(h, 1000);
            base = D::Text(h, 1001);
            output = D::Text(h, 1008);
            bEditsDisabled = !IsWindowEnabled(GetDlgItem(h, 1000)) && !IsWindowEnabled(GetDlgItem(h, 1001)) &&
                             !IsWindowEnabled(GetDlgItem(h, 1008));
            D::Press(h, IDCANCEL);
        });
        EXPECT_EQ(out.driverError, "");
        EXPECT_EQ(caption, "VORTANE");
        EXPECT_EQ(rom, kRomName);
        EXPECT_EQ(base, m_base.Path());
        EXPECT_EQ(output, bOutputSet ? m_out.Path() : "");
        EXPECT_TRUE(bEditsDisabled) << "folders change only through the pickers";
        EXPECT_TRUE(out.boxes.empty());
    }
}

TEST_F(PatchDialogTest, FolderComboHoldsTheBaseAndEveryFolderBelowIt) {
    struct Case {
        const char* name;
        Strings files;
        Strings items;
    } cases[] = {
        {"no_folders_below", {"own42.ips"}, {"\\"}},
        {"two_levels", {"own42.ips", "Hacks\\h42.ips", "Hacks\\Old\\o42.ips"}, {"\\", "\\Hacks", "\\Hacks\\Old"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir base;
        for (const std::string& f : c.files) Put(base, f);
        ASSERT_TRUE(PluginRegistry::Set("IPSBasePath", base.Path()));
        Strings items, patches;
        int nSelected = -2;
        Outcome out = Open([&](HWND h) {
            items = D::FolderItems(h);
            nSelected = D::FolderSelection(h);
            patches = D::PatchItems(h);
            D::Press(h, IDCANCEL);
        });
        EXPECT_EQ(out.driverError, "");
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(nSelected, 0);
        // The base's own files only, none selected.
        EXPECT_EQ(patches, Strings{"own42.ips"});
    }
}

TEST_F(PatchDialogTest, PatchListHoldsTheFilesNamingTheRomNumber) {
    struct Case {
        const char* name;
        int nRomNumber;
        Strings files;
        const char* folder;
        Strings patches;
    } cases[] = {
        {"number_anywhere_in_the_name", 42,
         {"0042_title.ips", "title_v1.42.ips", "41.ips", "42.txt", "b42.ips", "_a42.ips", "Hacks\\h42.ips"},
         "\\", {"_a42.ips", "0042_title.ips", "b42.ips", "title_v1.42.ips"}},
        {"two_levels_down_relative_to_the_base", 42,
         {"own42.ips", "Hacks\\Old\\name42.ips", "Hacks\\Old\\name41.ips", "Hacks\\h42.ips"},
         "\\Hacks\\Old", {"Hacks\\Old\\name42.ips"}},
        {"one_level_down", 42, {"Hacks\\h42.ips", "Hacks\\Old\\name42.ips"}, "\\Hacks", {"Hacks\\h42.ips"}},
        {"negative_number", -5, {"a-5.ips", "a5.ips", "b-51.ips", "c-4.ips"}, "\\", {"a-5.ips", "b-51.ips"}},
        {"three_formats_in_one_sorted_list", 42,
         {"f42.UPS", "c42.ips", "B42.BPS", "a42.ups", "d42.txt", "e42.bin", "g41.bps", "Hacks\\h42.bps"},
         "\\", {"a42.ups", "B42.BPS", "c42.ips", "f42.UPS"}},
        {"xdelta_and_vcdiff_in_the_same_list", 42,
         {"c42.ips", "a42.xdelta", "B42.VCDIFF", "e41.xdelta", "g42.xdelta.txt", "d42.vcdiff", "Hacks\\h42.xdelta"},
         "\\", {"a42.xdelta", "B42.VCDIFF", "c42.ips", "d42.vcdiff"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir base;
        for (const std::string& f : c.files) Put(base, f);
        ASSERT_TRUE(PluginRegistry::Set("IPSBasePath", base.Path()));
        bool bSelected = false;
        Strings patches, selected = {"<unread>"};
        Outcome out = Open(
            [&](HWND h) {
                bSelected = D::SelectFolder(h, c.folder);
                patches = D::PatchItems(h);
                selected = D::SelectedPatches(h);
                D::Press(h, IDCANCEL);
            },
            c.nRomNumber);
        EXPECT_EQ(out.driverError, "");
        EXPECT_TRUE(bSelected) << c.folder;
        EXPECT_EQ(patches, c.patches);
        EXPECT_EQ(selected, Strings{});
    }
}

// A base stored with a trailing separator (a drive's root always has one) and a relative base
// that occurs again inside a path: the lists still name the folders and patches relative to
// the base, and the readme and the patch are found.
TEST_F(PatchDialogTest, BaseWithTrailingSeparatorOrRepeatedInsideAPathListsRelativeNames) {
    const std::vector<Rec> recs = {{1, "OK", 0, 0}};
    TempDir work;
    Put(work, "ips\\own42.ips", IpsText::Encode(recs));
    Put(work, "ips\\Hacks\\chips\\x42.ips", IpsText::Encode(recs));
    Put(work, "ips\\Hacks\\chips\\x42.txt", "lisez-moi");
    for (int i = 0; i < 40; ++i) Put(work, "ips\\many\\m" + std::to_string(100 + i) + "_42.ips", IpsText::Encode(recs));
    char szCwd[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, szCwd);
    struct Case {
        const char* name;
        std::string base;
        std::string readme;  // as control 2018 shows it
    } cases[] = {
        {"trailing_separator", work.File("ips") + "\\", work.File("ips\\Hacks\\chips\\x42.txt")},
        {"relative_base_inside_a_name", "ips", "ips\\Hacks\\chips\\x42.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(SetCurrentDirectoryA(work.Path().c_str()));
        ASSERT_TRUE(PluginRegistry::Set("IPSBasePath", c.base));
        DeleteFileA(OutputFile().c_str());
        Strings folders, patches;
        std::string readme, text;
        bool bSelected = false, bListRedrawn = false;
        Outcome out = Open([&](HWND h) {
            folders = D::FolderItems(h);
            // Filled with redrawing off, the list is drawn again afterwards: its scroll bar
            // covers the 40 patches of a folder.
            SCROLLINFO si = {};
            si.cbSize = sizeof si;
            si.fMask = SIF_RANGE | SIF_PAGE;
            bListRedrawn = D::SelectFolder(h, "\\many") && D::PatchItems(h).size() == 40 &&
                          GetScrollInfo(GetDlgItem(h, 1004), SB_VERT, &si) && si.nMax == 39 &&
                          si.nPage > 0 && si.nPage < 40;
            bSelected = D::SelectFolder(h, "\\Hacks\\chips");
            patches = D::PatchItems(h);
            bSelected = bSelected && D::SelectPatch(h, "Hacks\\chips\\x42.ips");
            readme = D::Text(h, 2018);
            text = D::ViewerText(h);
            D::SetLaunch(h, true);
            D::Press(h, IDOK);
        });
        SetCurrentDirectoryA(szCwd);
        EXPECT_EQ(out.driverError, "");
        EXPECT_EQ(folders, (Strings{"\\", "\\Hacks", "\\Hacks\\chips", "\\many"}));
        EXPECT_TRUE(bSelected);
        EXPECT_EQ(patches, Strings{"Hacks\\chips\\x42.ips"});
        EXPECT_TRUE(bListRedrawn);
        EXPECT_EQ(readme, c.readme);
        EXPECT_EQ(text, "lisez-moi");
        EXPECT_EQ(testpaths::ReadFileBytes(OutputFile()), IpsText::Applied(m_host.m_rom, recs));
        EXPECT_EQ(m_host.Launched(), Strings{OutputFile()});
        EXPECT_TRUE(out.boxes.empty());
    }
}

TEST_F(PatchDialogTest, SelectedPatchShowsItsReadmeUntilAnotherReadmeOpens) {
    const std::string top = "Lisez-moi\r\npremier patch\r\n";
    const std::string deep = "Hack de niveau 2\r\n\xE9t\xE9\r\n";
    Put("top42.ips", "PATCHEOF");
    Put("top42.txt", top);
    Put("Hacks\\Old\\deep42.ips", "PATCHEOF");
    Put("Hacks\\Old\\deep42.txt", deep);
    Put("bare42.ips", "PATCHEOF");  // no readme

    struct Shown {
        std::string path, text;
    };
    std::vector<Shown> shown;
    std::string initialPath;
    bool bAllSelected = true;
    Outcome out = Open([&](HWND h) {
        initialPath = D::Text(h, 2018);
        auto record = [&] { shown.push_back({D::Text(h, 2018), D::ViewerText(h)}); };
        bAllSelected &= D::SelectPatch(h, "top42.ips");
        record();
        bAllSelected &= D::SelectFolder(h, "\\Hacks\\Old");
        record();  // refilling the list leaves the readme
        bAllSelected &= D::SelectPatch(h, "Hacks\\Old\\deep42.ips");
        record();
        bAllSelected &= D::SelectFolder(h, "\\") && D::SelectPatch(h, "bare42.ips");
        record();
        D::Press(h, IDCANCEL);
    });
    EXPECT_EQ(out.driverError, "");
    ASSERT_TRUE(bAllSelected);
    EXPECT_EQ(initialPath, "");
    const std::string topPath = m_base.Path() + "\\top42.txt";
    const std::string deepPath = m_base.Path() + "\\Hacks\\Old\\deep42.txt";
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0].path, topPath);
    EXPECT_EQ(shown[0].text, top);
    EXPECT_EQ(shown[1].path, topPath);
    EXPECT_EQ(shown[1].text, top);
    EXPECT_EQ(shown[2].path, deepPath);
    EXPECT_EQ(shown[2].text, deep);
    EXPECT_EQ(shown[3].path, deepPath) << "a patch without a readme leaves the previous one";
    EXPECT_EQ(shown[3].text, deep);
    EXPECT_TRUE(out.boxes.empty());
}

// A readme cut from outside while the dialog shows it: the viewer's next moves find its pages
// gone. The host lives, the viewer shows nothing, and the next readme shows.
TEST_F(PatchDialogTest, AReadmeCutWhileShownEndsItsViewNotTheHost) {
    if (!unixside::UnderWine()) GTEST_SKIP() << "the cut is made from the Unix side";
    std::string big;
    while (big.size() < 2 * 1024 * 1024) big += "Ligne de lisez-moi, texte ordinaire " + std::to_string(big.size()) + "\r\n";
    Put("big42.ips", "PATCHEOF");
    Put("big42.txt", big);
    Put("next42.ips", "PATCHEOF");
    Put("next42.txt", "suivant\r\n");
    bool bSelected = false, bCut = false, bBarsAfter = true;
    std::string after, next;
    Outcome out = Open([&](HWND h) {
        bSelected = D::SelectPatch(h, "big42.ips");
        const HWND hViewer = GetDlgItem(h, 2015);
        DWORD_PTR dwResult = 0;
        auto key = [&](WPARAM vk) { SendMessageTimeoutA(hViewer, WM_KEYDOWN, vk, 1, SMTO_NORMAL, 5000, &dwResult); };
        for (int i = 0; i < 12; ++i) key(VK_NEXT);
        bCut = unixside::CutFile(m_base.File("big42.txt"), 4096);
        key(VK_END);
        key(VK_NEXT);
        bBarsAfter = (GetWindowLongA(hViewer, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL)) != 0;
        after = D::ViewerText(h);
        bSelected = bSelected && D::SelectPatch(h, "next42.ips");
        next = D::ViewerText(h);
        D::Press(h, IDCANCEL);
    });
    EXPECT_EQ(out.driverError, "");
    EXPECT_TRUE(bSelected);
    EXPECT_TRUE(bCut);
    EXPECT_FALSE(bBarsAfter);
    EXPECT_EQ(after, D::kClipboardUntouched);
    EXPECT_EQ(next, "suivant\r\n");
    EXPECT_TRUE(out.boxes.empty());
}

TEST_F(PatchDialogTest, OkWithoutASelectedPatchDoesNothing) {
    Put("game42.ips", IpsText::Encode({{0, "zz", 0, 0}}));
    bool bTicked = false;
    Outcome out = Open([&](HWND h) {
        bTicked = D::SetLaunch(h, true);
        D::Press(h, IDOK);
    });
    EXPECT_EQ(out.driverError, "") << "OK closes the dialog";
    EXPECT_TRUE(bTicked);
    EXPECT_EQ(m_host.FetchCalls(), 0);
    EXPECT_TRUE(m_host.Launched().empty());
    EXPECT_TRUE(testpaths::FilesIn(m_out.Path()).empty());
    EXPECT_TRUE(out.boxes.empty());
}

TEST_F(PatchDialogTest, OkWritesThePatchedRomAndLaunchesItOnlyWhenTicked) {
    const std::vector<Rec> recs = {
        {0, "rom", 0, 0},                   // plain, inside the image
        {5, "", 3, 'Q'},                    // a run inside it
        {2, std::string("\0\x01", 2), 0, 0},  // zero bytes are data like any other
        {7, "GROWN", 0, 0},                 // reaches past the end: the image grows
        {12, "", 4, '\xFF'},                // a run past the end
    };
    Put("Hacks\\Old\\good42.ips", IpsText::Encode(recs));
    const std::string expected = IpsText::Applied(m_host.m_rom, recs);
    ASSERT_EQ(expected, std::string("ro\0\x01" "AQQGROWN\xFF\xFF\xFF\xFF", 16));
    for (bool bTicked : {true, false}) {
        SCOPED_TRACE(bTicked ? "ticked" : "not ticked");
        DeleteFileA(OutputFile().c_str());
        bool bSelected = false;
        Outcome out = Open([&](HWND h) {
            bSelected = D::SelectFolder(h, "\\Hacks\\Old") && D::SelectPatch(h, "Hacks\\Old\\good42.ips") &&
                        D::SetLaunch(h, bTicked);
            D::Press(h, IDOK);
        });
        EXPECT_EQ(out.driverError, "");
        ASSERT_TRUE(bSelected);
        EXPECT_EQ(m_host.FetchCalls(), 1);
        EXPECT_EQ(m_host.FetchedHandle(), PluginHost::kRomHandle);
        EXPECT_EQ(m_host.FetchedMinusOne(), 0xFFFFFFFFu);
        bool bRead = false;
        EXPECT_EQ(testpaths::ReadFileBytes(OutputFile(), &bRead), expected);
        EXPECT_TRUE(bRead);
        EXPECT_EQ(m_host.Launched(), bTicked ? Strings{OutputFile()} : Strings{});
        EXPECT_TRUE(out.boxes.empty());
    }
}

// Two ROMs whose names the host could only hand over with '?' in them: each patched ROM
// keeps a file of its own.
TEST_F(PatchDialogTest, RomsWhoseNamesLostCharactersGetOutputsOfTheirOwn) {
    const std::vector<Rec> recs = {{0, "P", 0, 0}};
    Put("both_41_42.ips", IpsText::Encode(recs));
    const char kLostName[] = "Pok??mon (J)";
    struct Case {
        int nRomNumber;
        std::string rom;
        const char* output;
    } cases[] = {
        {41, "first ROM", "patched_Pok__mon (J) [41].gba"},
        {42, "second ROM", "patched_Pok__mon (J) [42].gba"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nRomNumber);
        m_host.m_rom = c.rom;
        bool bSelected = false;
        MessageBoxWatcher boxes(IDOK, "VORTANE");
        D driver([&](HWND h) {
            bSelected = D::SelectPatch(h, "both_41_42.ips") && D::SetLaunch(h, true);
            D::Press(h, IDOK);
        });
        m_host.Click(kLostName, c.nRomNumber);
        EXPECT_EQ(driver.Finish(), "");
        ASSERT_TRUE(bSelected);
        EXPECT_EQ(m_host.Launched(), Strings{m_out.File(c.output)});
        EXPECT_TRUE(boxes.Boxes().empty());
    }
    for (const Case& c : cases)
        EXPECT_EQ(testpaths::ReadFileBytes(m_out.File(c.output)), IpsText::Applied(c.rom, recs)) << c.output;
    EXPECT_EQ(testpaths::FilesIn(m_out.Path()).size(), 2u);
}

TEST_F(PatchDialogTest, PatchThatFailsToParseShowsTheBoxAndLaunchesNothing) {
    const std::string cases[] = {
        IpsText::Encode({{0, "abc", 0, 0}}, false),          // complete records, no end marker
        IpsText::Encode({{0, "abc", 0, 0}}).substr(0, 8),   // cut inside a record
        "PAT",                                     // shorter than the header
    };
    for (const std::string& content : cases) {
        Put("Hacks\\bad42.ips", content);
        bool bSelected = false;
        HWND hDialog = nullptr;
        Outcome out = Open([&](HWND h) {
            hDialog = h;
            bSelected = D::SelectFolder(h, "\\Hacks") && D::SelectPatch(h, "Hacks\\bad42.ips") && D::SetLaunch(h, true);
            D::Press(h, IDOK);
        });
        EXPECT_EQ(out.driverError, "");
        ASSERT_TRUE(bSelected);
        ASSERT_EQ(out.boxes.size(), 1u);
        EXPECT_EQ(out.boxes[0].caption, "VORTANE");
        EXPECT_EQ(out.boxes[0].text,
                  Filled(ApplyMessages::kParseError, m_base.Path() + "\\Hacks\\bad42.ips"));
        EXPECT_EQ(out.boxes[0].owner, hDialog);
        EXPECT_TRUE(m_host.Launched().empty());
        EXPECT_FALSE(testpaths::FileExists(OutputFile()));
    }
}

TEST_F(PatchDialogTest, OutputThatCannotBeWrittenShowsTheBoxAndLaunchesNothing) {
    Put("good42.ips", IpsText::Encode({{1, "Z", 0, 0}}));
    enum class Target { MissingFolder, FolderOfThatName, EarlierFileStillOpen };
    struct Case {
        const char* name;
        Target target;
    } cases[] = {
        {"output_folder_missing", Target::MissingFolder},
        {"a_folder_of_that_name", Target::FolderOfThatName},
        // The output of an earlier run, still open without sharing (in an emulator, say).
        {"earlier_output_still_open", Target::EarlierFileStillOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir out;
        const std::string folder = c.target == Target::MissingFolder ? out.File("nowhere") : out.Path();
        const std::string target = folder + "\\" + kOutputName;
        ScopedHandle hEarlier;
        if (c.target == Target::FolderOfThatName) {
            ASSERT_TRUE(CreateDirectoryA(target.c_str(), nullptr));
        }
        if (c.target == Target::EarlierFileStillOpen) {
            ASSERT_TRUE(testpaths::WriteFileBytes(target, "earlier"));
            hEarlier.Reset(CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            ASSERT_TRUE(hEarlier);
        }
        ASSERT_TRUE(PluginRegistry::Set("OutputPath", folder));
        bool bSelected = false;
        Outcome result = Open([&](HWND h) {
            bSelected = D::SelectPatch(h, "good42.ips") && D::SetLaunch(h, true);
            D::Press(h, IDOK);
        });
        EXPECT_EQ(result.driverError, "");
        ASSERT_TRUE(bSelected);
        EXPECT_EQ(m_host.FetchCalls(), 1);
        ASSERT_EQ(result.boxes.size(), 1u);
        EXPECT_EQ(result.boxes[0].caption, "VORTANE");
        EXPECT_EQ(result.boxes[0].text, Filled(ApplyMessages::kWriteError, target));
        EXPECT_TRUE(m_host.Launched().empty());
        if (c.target == Target::EarlierFileStillOpen) {
            hEarlier.Reset();
            EXPECT_EQ(testpaths::ReadFileBytes(target), "earlier");
        }
    }
}

TEST_F(PatchDialogTest, FoldersChosenThroughTheButtonsAreStoredAndSurviveCancel) {
    TempDir newBase, newOut;
    Put(newBase, "Fresh\\f42.ips");
    bool bBaseChosen = false, bOutChosen = false;
    std::string base, output;
    Strings items;
    Outcome out = Open([&](HWND h) {
        bBaseChosen = D::Browse(h, 1002, newBase.Path().c_str());
        items = D::FolderItems(h);
        bOutChosen = D::Browse(h, 1009, newOut.Path().c_str());
        base = D::Text(h, 1001);
        output = D::Text(h, 1008);
        D::Press(h, IDCANCEL);
    });
    EXPECT_EQ(out.driverError, "");
    ASSERT_TRUE(bBaseChosen);
    ASSERT_TRUE(bOutChosen);
    EXPECT_EQ(base, newBase.Path());
    EXPECT_EQ(output, newOut.Path());
    EXPECT_EQ(items, (Strings{"\\", "\\Fresh"}));
    EXPECT_EQ(Setting("IPSBasePath"), newBase.Path());
    EXPECT_EQ(Setting("OutputPath"), newOut.Path());
    EXPECT_TRUE(out.boxes.empty());
}

TEST_F(PatchDialogTest, EachPickerOpensOnItsCurrentFolder) {
    bool bBaseShown = false, bOutShown = false, bBaseAnswered = false, bOutAnswered = false;
    Outcome out = Open([&](HWND h) {
        HWND hPicker = D::Press(h, 1002) ? D::WaitForPicker(h) : nullptr;
        bBaseShown = hPicker && PickerDriver::IsSelected(hPicker, m_base.Path());
        bBaseAnswered = hPicker && D::AnswerPicker(hPicker, nullptr);
        hPicker = D::Press(h, 1009) ? D::WaitForPicker(h) : nullptr;
        bOutShown = hPicker && PickerDriver::IsSelected(hPicker, m_out.Path());
        bOutAnswered = hPicker && D::AnswerPicker(hPicker, nullptr);
        D::Press(h, IDCANCEL);
    });
    EXPECT_EQ(out.driverError, "");
    ASSERT_TRUE(bBaseAnswered && bOutAnswered);
    EXPECT_TRUE(bBaseShown) << "the base picker shows the base folder";
    EXPECT_TRUE(bOutShown) << "the output picker shows the output folder";
    EXPECT_TRUE(out.boxes.empty());
}

// OK in the output picker while no folder is selected in it chooses nothing, whatever an earlier
// picker showed: through the button, and through OK's own question.
TEST_F(PatchDialogTest, OutputPickerWithoutASelectedFolderChoosesNothing) {
    TempDir elsewhere;
    Put("good42.ips", IpsText::Encode({{1, "Z", 0, 0}}));
    for (bool bThroughOk : {false, true}) {
        SCOPED_TRACE(bThroughOk ? "OK asks for the output folder" : "button 1009");
        ASSERT_TRUE(PluginRegistry::Delete("OutputPath"));
        bool bEarlierShown = false, bNoneSelected = false, bPressed = false, bSelected = true;
        std::string output;
        HWND hDialog = nullptr;
        Outcome out = Open([&](HWND h) {
            hDialog = h;
            // The base picker shows another folder and is cancelled.
            HWND hPicker = D::Press(h, 1002) ? D::WaitForPicker(h) : nullptr;
            bEarlierShown = hPicker && PickerDriver::SelectPath(hPicker, elsewhere.Path().c_str()) &&
                            D::AnswerPicker(hPicker, nullptr);
            if (bThroughOk) bSelected = D::SelectPatch(h, "good42.ips") && D::SetLaunch(h, true);
            hPicker = D::Press(h, bThroughOk ? IDOK : 1009) ? D::WaitForPicker(h) : nullptr;
            bNoneSelected = hPicker && PickerDriver::SelectionChain(hPicker).empty();
            bPressed = hPicker && PickerDriver::Press(hPicker, IDOK);
            if (hPicker && !bPressed) PickerDriver::Press(hPicker, IDCANCEL);
            if (bThroughOk) return;
            output = D::Text(h, 1008);
            D::Press(h, IDCANCEL);
        });
        EXPECT_EQ(out.driverError, "");
        ASSERT_TRUE(bEarlierShown);
        ASSERT_TRUE(bSelected);
        EXPECT_TRUE(bNoneSelected);
        ASSERT_TRUE(bPressed) << "OK is not greyed while nothing is selected";
        EXPECT_EQ(Setting("OutputPath"), "<missing>");
        EXPECT_EQ(Setting("IPSBasePath"), m_base.Path());
        EXPECT_EQ(m_host.FetchCalls(), 0);
        EXPECT_TRUE(m_host.Launched().empty());
        if (bThroughOk) {
            ASSERT_EQ(out.boxes.size(), 1u);
            EXPECT_EQ(out.boxes[0].text, kOutputTitle);
            EXPECT_EQ(out.boxes[0].owner, hDialog);
        } else {
            EXPECT_EQ(output, "");
            EXPECT_TRUE(out.boxes.empty());
        }
    }
}

TEST_F(PatchDialogTest, CancelledBaseBrowseRefillsFromTheUnchangedBase) {
    Put("own42.ips");
    Put("Hacks\\h42.ips");
    bool bMoved = false, bCancelled = false;
    Strings listBefore, items, patches;
    int nSelected = -2;
    std::string base;
    Outcome out = Open([&](HWND h) {
        bMoved = D::SelectFolder(h, "\\Hacks");
        listBefore = D::PatchItems(h);
        bCancelled = D::Browse(h, 1002, nullptr);
        items = D::FolderItems(h);
        nSelected = D::FolderSelection(h);
        patches = D::PatchItems(h);
        base = D::Text(h, 1001);
        D::Press(h, IDCANCEL);
    });
    EXPECT_EQ(out.driverError, "");
    ASSERT_TRUE(bMoved);
    ASSERT_TRUE(bCancelled);
    EXPECT_EQ(listBefore, Strings{"Hacks\\h42.ips"});
    EXPECT_EQ(items, (Strings{"\\", "\\Hacks"}));
    EXPECT_EQ(nSelected, 0);
    EXPECT_EQ(patches, Strings{"own42.ips"});
    EXPECT_EQ(base, m_base.Path());
    EXPECT_EQ(Setting("IPSBasePath"), m_base.Path());
    EXPECT_TRUE(out.boxes.empty());
}

TEST_F(PatchDialogTest, NoBaseFolderAndPickerCancelledShowsTheBoxAndNoDialog) {
    ASSERT_TRUE(PluginRegistry::Delete("IPSBasePath"));
    bool bTitleShown = false;
    HWND hPickerOwner = reinterpret_cast<HWND>(-1);
    PickerDriver picker([&](HWND h) {
        bTitleShown = PickerDriver::ShowsText(h, kBaseTitle);
        hPickerOwner = GetWindow(h, GW_OWNER);
        PickerDriver::Press(h, IDCANCEL);
    });
    Outcome out = Open([](HWND h) { D::Press(h, IDCANCEL); });
    EXPECT_EQ(picker.Finish(), "");
    EXPECT_TRUE(bTitleShown);
    EXPECT_EQ(hPickerOwner, nullptr);
    EXPECT_FALSE(out.bDialogSeen);
    ASSERT_EQ(out.boxes.size(), 1u);
    EXPECT_EQ(out.boxes[0].caption, "VORTANE");
    EXPECT_EQ(out.boxes[0].text, kBaseTitle);
    EXPECT_EQ(out.boxes[0].owner, nullptr);
    EXPECT_EQ(Setting("IPSBasePath"), "<missing>");
    EXPECT_EQ(m_host.FetchCalls(), 0);
}

TEST_F(PatchDialogTest, BaseFolderChosenAtFirstUseIsStoredAndOpened) {
    ASSERT_TRUE(PluginRegistry::Delete("IPSBasePath"));
    Put("own42.ips");
    bool bChosen = false;
    PickerDriver picker([&](HWND h) {
        bChosen = PickerDriver::SelectPath(h, m_base.Path().c_str()) && PickerDriver::Press(h, IDOK);
        if (!bChosen) PickerDriver::Press(h, IDCANCEL);
    });
    std::string base;
    Strings patches;
    Outcome out = Open([&](HWND h) {
        base = D::Text(h, 1001);
        patches = D::PatchItems(h);
        D::Press(h, IDCANCEL);
    });
    EXPECT_EQ(picker.Finish(), "");
    ASSERT_TRUE(bChosen);
    EXPECT_EQ(out.driverError, "");
    EXPECT_EQ(Setting("IPSBasePath"), m_base.Path());
    EXPECT_EQ(base, m_base.Path());
    EXPECT_EQ(patches, Strings{"own42.ips"});
    EXPECT_TRUE(out.boxes.empty());
}

TEST_F(PatchDialogTest, OkWithoutOutputFolderAsksForOne) {
    const std::vector<Rec> recs = {{1, "Z", 0, 0}};
    Put("good42.ips", IpsText::Encode(recs));
    for (bool bChoose : {false, true}) {
        SCOPED_TRACE(bChoose ? "folder chosen" : "picker cancelled");
        ASSERT_TRUE(PluginRegistry::Delete("OutputPath"));
        bool bSelected = false, bTitleShown = false, bAnswered = false;
        HWND hDialog = nullptr;
        Outcome out = Open([&](HWND h) {
            hDialog = h;
            bSelected = D::SelectPatch(h, "good42.ips") && D::SetLaunch(h, true) && D::Press(h, IDOK);
            HWND hPicker = D::WaitForPicker(h);
            bTitleShown = hPicker && PickerDriver::ShowsText(hPicker, kOutputTitle);
            bAnswered = hPicker && D::AnswerPicker(hPicker, bChoose ? m_out.Path().c_str() : nullptr);
        });
        EXPECT_EQ(out.driverError, "") << "the dialog closes either way";
        ASSERT_TRUE(bSelected);
        EXPECT_TRUE(bTitleShown);
        ASSERT_TRUE(bAnswered);
        if (bChoose) {
            EXPECT_TRUE(out.boxes.empty());
            EXPECT_EQ(Setting("OutputPath"), m_out.Path());
            EXPECT_EQ(testpaths::ReadFileBytes(OutputFile()), IpsText::Applied(m_host.m_rom, recs));
            EXPECT_EQ(m_host.Launched(), Strings{OutputFile()});
        } else {
            ASSERT_EQ(out.boxes.size(), 1u);
            EXPECT_EQ(out.boxes[0].caption, "VORTANE");
            EXPECT_EQ(out.boxes[0].text, kOutputTitle);
            EXPECT_EQ(out.boxes[0].owner, hDialog);
            EXPECT_EQ(Setting("OutputPath"), "<missing>");
            EXPECT_EQ(m_host.FetchCalls(), 0);
            EXPECT_TRUE(m_host.Launched().empty());
            EXPECT_TRUE(testpaths::FilesIn(m_out.Path()).empty());
        }
    }
}

// A failing test must end rather than hang in a modal loop.
TEST_F(PatchDialogTest, DriverClosesWhatAScriptLeavesOpen) {
    struct Case {
        const char* name;
        D::Script script;
    } cases[] = {
        {"dialog", [](HWND) {}},
        {"picker_over_the_dialog", [](HWND h) { D::Press(h, 1002) && D::WaitForPicker(h); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxWatcher boxes(IDOK, "VORTANE");
        D driver(c.script, 3000);
        m_host.Click(kRomName, 42);
        EXPECT_EQ(driver.Finish(), "the patch dialog stayed open: closed by the watchdog");
        EXPECT_TRUE(driver.DialogSeen());
        EXPECT_EQ(Setting("IPSBasePath"), m_base.Path());
    }
}

namespace {

constexpr int kViewerId = 2015;

POINT OnScreen(HWND hWnd, int x, int y) {
    POINT pt = {x, y};
    ::ClientToScreen(hWnd, &pt);
    return pt;
}

}  // namespace

// The readme pane is the viewer control inside the dialog: a right click on it opens the
// viewer's context menu there, which the dialog does not take for itself, and its commands
// run in the dialog (Select all, then Copy, copies the readme).
TEST_F(PatchDialogTest, TheReadmePaneHasTheViewersContextMenu) {
    const std::string readme = "Lisez-moi\r\nmenu du volet\r\n";
    Put("menu42.ips", "PATCHEOF");
    Put("menu42.txt", readme);
    ClipboardTestLock lock;
    PutClipboardText("before");
    bool bSelected = false, bCopied = false;
    POINT at = {};
    PopupMenuDriver::Seen first, second;
    Outcome out = Open([&](HWND h) {
        bSelected = D::SelectPatch(h, "menu42.ips");
        const HWND hView = ::GetDlgItem(h, kViewerId);
        const DWORD dwThread = ::GetWindowThreadProcessId(h, nullptr);
        at = OnScreen(hView, 30, 20);
        {
            PopupMenuDriver menu(ID_VIEW_SELECT_ALL, dwThread);
            ::PostMessageA(hView, WM_RBUTTONUP, 0, MAKELPARAM(30, 20));
            first = menu.Finish();
        }
        {
            PopupMenuDriver menu(ID_VIEW_COPY, dwThread);
            ::PostMessageA(hView, WM_RBUTTONUP, 0, MAKELPARAM(30, 20));
            second = menu.Finish();
        }
        // The command runs on the dialog's thread once its menu has closed.
        bCopied = WindowWait::Until([&] { return ClipboardText() == std::make_pair(true, readme); }, 5000);
        D::Press(h, IDCANCEL);
    });
    EXPECT_EQ(out.driverError, "");
    ASSERT_TRUE(bSelected);
    ASSERT_TRUE(first.bShown) << "no menu over the readme";
    EXPECT_EQ(first.error, "");
    EXPECT_EQ(first.rc.left, at.x);
    EXPECT_EQ(first.rc.top, at.y);
    ASSERT_NE(PopupMenuDriver::Find(first.entries, ID_VIEW_COPY), nullptr);
    EXPECT_TRUE(PopupMenuDriver::Find(first.entries, ID_VIEW_COPY)->bGrayed) << "nothing selected yet";
    ASSERT_TRUE(second.bShown);
    EXPECT_EQ(second.error, "");
    EXPECT_TRUE(bCopied) << ClipboardText().second;
}

// Typed keys need the dialog in front and the viewer focused: run alone (tests/CMakeLists.txt).
// Shift+F10 and the menu key reach the viewer through the dialog's loop and open its menu at
// its top left corner (nothing selected).
class PatchDialogMenuKeys : public PatchDialogTest {};

TEST_F(PatchDialogMenuKeys, ShiftF10AndTheMenuKeyOpenTheViewersMenuInTheDialog) {
    Put("keys42.ips", "PATCHEOF");
    Put("keys42.txt", "Lisez-moi\r\n");
    bool bSelected = false, bFocused = false;
    POINT at = {};
    std::vector<PopupMenuDriver::Seen> seen;
    Outcome out = Open([&](HWND h) {
        bSelected = D::SelectPatch(h, "keys42.ips");
        const HWND hView = ::GetDlgItem(h, kViewerId);
        const DWORD dwThread = ::GetWindowThreadProcessId(h, nullptr);
        at = OnScreen(hView, 0, 0);
        ::SetForegroundWindow(h);
        ::PostMessageA(hView, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        ::PostMessageA(hView, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        bFocused = WindowWait::Until([&] {
            GUITHREADINFO info = {};
            info.cbSize = sizeof info;
            return ::GetGUIThreadInfo(dwThread, &info) && info.hwndFocus == hView && ::GetForegroundWindow() == h;
        }, 5000);
        for (const auto& keys : {std::vector<WORD>{VK_SHIFT, VK_F10}, std::vector<WORD>{VK_APPS}}) {
            if (!bFocused) break;
            PopupMenuDriver menu(0, dwThread);
            std::vector<INPUT> in;
            for (size_t i = 0; i < keys.size() * 2; ++i) {
                INPUT k = {};
                k.type = INPUT_KEYBOARD;
                const bool bUp = i >= keys.size();
                k.ki.wVk = bUp ? keys[keys.size() * 2 - 1 - i] : keys[i];
                k.ki.dwFlags = bUp ? KEYEVENTF_KEYUP : 0;
                in.push_back(k);
            }
            ::SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
            seen.push_back(menu.Finish());
        }
        D::Press(h, IDCANCEL);
    });
    EXPECT_EQ(out.driverError, "");
    ASSERT_TRUE(bSelected);
    ASSERT_TRUE(bFocused) << "the viewer in the dialog in front";
    ASSERT_EQ(seen.size(), 2u);
    for (size_t i = 0; i < seen.size(); ++i) {
        ASSERT_TRUE(seen[i].bShown) << (i ? "the menu key" : "Shift+F10");
        EXPECT_EQ(seen[i].error, "") << i;
        EXPECT_EQ(seen[i].rc.left, at.x) << i;
        EXPECT_EQ(seen[i].rc.top, at.y) << i;
    }
}
