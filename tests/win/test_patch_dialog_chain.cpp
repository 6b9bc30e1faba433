// Several patches in one OK, through the real dialog as the host reaches it: the patches
// clicked with Ctrl and Shift as a person clicks them, the question that lists them in the
// order they will be applied, the chained result written once, and each step's failure told
// with its place in the chain, nothing written and nothing started.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "patcher/ApplyMessages.h"
#include "tests/support/IpsText.h"
#include "tests/support/MessageBoxWatcher.h"
#include "tests/support/PatchDialogDriver.h"
#include "tests/support/PatchEncoder.h"
#include "tests/support/PatchTestText.h"
#include "tests/support/PluginHost.h"
#include "tests/support/PluginRegistry.h"
#include "tests/support/StdoutCapture.h"
#include "tests/support/TestPaths.h"
#include "tests/support/XdeltaFixture.h"
#include "uidriver/WindowWait.h"

using testpaths::TempDir;
using D = PatchDialogDriver;
using Strings = std::vector<std::string>;
using Rec = IpsText::Rec;
using Bytes = PatchEncoder::Bytes;

namespace {

const char kRomName[] = "Demo Quest";
const char kOutputName[] = "patched_Demo Quest.gba";
const std::string kRom = "ROMDATA!";

using patchtext::B;
using patchtext::S;
using patchtext::Text;

// Two IPS patches whose records overlap: the one applied second decides bytes 1 and 2.
const std::vector<Rec> kA = {{0, "AAA", 0, 0}};
const std::vector<Rec> kB = {{1, "BB", 0, 0}, {6, "", 3, 'b'}};

// A BPS patch made for what kA makes of the ROM.
const std::string kAfterA = IpsText::Applied(kRom, kA);
const std::string kBpsTarget = kAfterA.substr(0, 4) + "bps!";
Bytes BpsForAfterA() {
    return PatchEncoder::Bps(kAfterA.size(), kBpsTarget.size())
        .SourceRead(4)
        .TargetRead(B("bps!"))
        .Finish(PatchEncoder::Crc(B(kAfterA)), PatchEncoder::Crc(B(kBpsTarget)));
}

bool IsQuestion(const MessageBoxWatcher::Box& box) {
    for (int id : box.buttons)
        if (id == IDYES) return true;
    return false;
}

struct Click {
    std::string item;
    WPARAM keys;  // MK_CONTROL, MK_SHIFT or 0
};

struct Outcome {
    std::string driverError;
    HWND hDialog = nullptr;
    bool bClicked = false;
    Strings selected;                // after the clicks, in list order
    std::string readme;              // control 2018 after the clicks
    bool bOpenAfterNo = false;       // answered No: the dialog came back, enabled
    Strings selectedAfterNo;
    std::vector<MessageBoxWatcher::Box> boxes;
    std::string stdoutText;
};

class PatchDialogChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_host.Error(), "");
        ASSERT_TRUE(PluginRegistry::Set("IPSBasePath", m_base.Path()));
        ASSERT_TRUE(PluginRegistry::Set("OutputPath", m_out.Path()));
        m_host.m_rom = kRom;
    }

    void Put(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(testpaths::WriteFileBytes(m_base.File(name), bytes)) << name;
        const std::string stem = name.substr(0, name.rfind('.'));
        ASSERT_TRUE(testpaths::WriteFileBytes(m_base.File(stem + ".txt"), "lisez-moi " + stem));
    }

    // Clicks the patches, ticks the launch box and presses OK; the question is answered with
    // nAnswer, every other box with OK. After No the dialog is cancelled once it is back.
    Outcome OkAfter(const std::vector<Click>& clicks, int nAnswer = IDYES,
                    const std::function<void()>& beforeOk = nullptr) {
        Outcome out;
        MessageBoxWatcher boxes([nAnswer](const MessageBoxWatcher::Box& box) { return IsQuestion(box) ? nAnswer : IDOK; },
                                "VORTANE");
        StdoutCapture capture;
        D driver([&](HWND h) {
            out.hDialog = h;
            out.bClicked = true;
            for (const Click& c : clicks) out.bClicked = D::ClickPatch(h, c.item, c.keys) && out.bClicked;
            out.selected = D::SelectedPatches(h);
            out.readme = D::Text(h, 2018);
            D::SetLaunch(h, true);
            if (beforeOk) beforeOk();
            D::Press(h, IDOK);
            if (nAnswer != IDNO) return;
            out.bOpenAfterNo = WindowWait::Until([&] { return !boxes.Boxes().empty(); }, 10000, 5) &&
                               WindowWait::Until([&] { return IsWindow(h) && IsWindowEnabled(h); }, 10000, 5);
            out.selectedAfterNo = D::SelectedPatches(h);
            D::Press(h, IDCANCEL);
        });
        m_host.Click(kRomName, 42);
        out.driverError = driver.Finish();
        out.stdoutText = capture.Finish();
        out.boxes = boxes.Boxes();
        return out;
    }

    std::string OutputFile() const { return m_out.File(kOutputName); }
    std::string Readme(const std::string& stem) const { return m_base.File(stem + ".txt"); }

    // The question the dialog asks first: its text and its kind.
    void ExpectQuestion(const Outcome& out, const Strings& order) {
        ASSERT_FALSE(out.boxes.empty());
        const MessageBoxWatcher::Box& q = out.boxes[0];
        std::string text = "Appliquer ces " + std::to_string(order.size()) + " patchs dans cet ordre ?\r\n";
        for (size_t i = 0; i < order.size(); ++i) text += "\r\n" + std::to_string(i + 1) + ". " + order[i];
        EXPECT_EQ(q.text, text);
        EXPECT_EQ(q.caption, "VORTANE");
        EXPECT_EQ(q.buttons, (std::vector<int>{IDYES, IDNO}));
        EXPECT_FALSE(q.icon);
        EXPECT_EQ(q.owner, out.hDialog);
    }

    PluginRegistry m_registry;
    TempDir m_base, m_out;
    PluginHost m_host;
};

}  // namespace

TEST_F(PatchDialogChainTest, TwoIpsPatchesApplyInTheOrderTheyWereClicked) {
    Put("a42.ips", IpsText::Encode(kA));
    Put("b42.ips", IpsText::Encode(kB));
    const std::string aThenB = IpsText::Applied(IpsText::Applied(kRom, kA), kB);
    const std::string bThenA = IpsText::Applied(IpsText::Applied(kRom, kB), kA);
    ASSERT_NE(aThenB, bThenA);
    struct Case {
        std::vector<Click> clicks;
        Strings order;
        std::string expected;
        const char* readme;  // the patch clicked last
    } cases[] = {
        {{{"a42.ips", 0}, {"b42.ips", MK_CONTROL}}, {"a42.ips", "b42.ips"}, aThenB, "b42"},
        {{{"b42.ips", 0}, {"a42.ips", MK_CONTROL}}, {"b42.ips", "a42.ips"}, bThenA, "a42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order[0] + " first");
        DeleteFileA(OutputFile().c_str());
        Outcome out = OkAfter(c.clicks);
        EXPECT_EQ(out.driverError, "") << "Yes ends the dialog";
        ASSERT_TRUE(out.bClicked);
        EXPECT_EQ(out.selected, (Strings{"a42.ips", "b42.ips"}));
        EXPECT_EQ(out.readme, Readme(c.readme));
        ExpectQuestion(out, c.order);
        EXPECT_EQ(out.boxes.size(), 1u);
        EXPECT_EQ(m_host.FetchCalls(), 1) << "the image is fetched once";
        EXPECT_EQ(testpaths::ReadFileBytes(OutputFile()), c.expected);
        EXPECT_EQ(testpaths::FilesIn(m_out.Path()), Strings{kOutputName});
        EXPECT_EQ(m_host.Launched(), Strings{OutputFile()});
    }
}

// A BPS patch made for what an IPS patch makes of the ROM: after it, the chain passes; clicked
// first, it meets the ROM itself and is refused as it is alone, with its place in the chain.
TEST_F(PatchDialogChainTest, EachStepIsCheckedOnTheResultOfTheOneBefore) {
    Put("a42.ips", IpsText::Encode(kA));
    Put("t42.bps", S(BpsForAfterA()));
    const std::string bpsPath = m_base.File("t42.bps");
    ASSERT_TRUE(testpaths::WriteFileBytes(OutputFile(), "earlier"));

    Outcome out = OkAfter({{"a42.ips", 0}, {"t42.bps", MK_CONTROL}});
    EXPECT_EQ(out.driverError, "");
    ASSERT_TRUE(out.bClicked);
    ExpectQuestion(out, {"a42.ips", "t42.bps"});
    EXPECT_EQ(out.boxes.size(), 1u);
    EXPECT_EQ(testpaths::ReadFileBytes(OutputFile()), kBpsTarget);
    EXPECT_EQ(m_host.Launched(), Strings{OutputFile()});

    ASSERT_TRUE(testpaths::WriteFileBytes(OutputFile(), "earlier"));
    out = OkAfter({{"t42.bps", 0}, {"a42.ips", MK_CONTROL}});
    EXPECT_EQ(out.driverError, "") << "the dialog ends after the failure";
    ASSERT_TRUE(out.bClicked);
    ExpectQuestion(out, {"t42.bps", "a42.ips"});
    ASSERT_EQ(out.boxes.size(), 2u);
    const uint32_t afterACrc = PatchEncoder::Crc(B(kAfterA)), romCrc = PatchEncoder::Crc(B(kRom));
    EXPECT_EQ(out.boxes[1].text,
              "Patch 1 sur 2 : " + Text(ApplyMessages::kWrongSource, bpsPath.c_str(), afterACrc, 8u, romCrc, 8u));
    EXPECT_EQ(out.boxes[1].caption, "VORTANE");
    EXPECT_EQ(out.boxes[1].buttons, std::vector<int>{IDOK});
    EXPECT_EQ(out.boxes[1].owner, out.hDialog);
    EXPECT_EQ(m_host.FetchCalls(), 1);
    EXPECT_EQ(testpaths::ReadFileBytes(OutputFile()), "earlier") << "nothing written";
    EXPECT_EQ(testpaths::FilesIn(m_out.Path()), Strings{kOutputName});
    EXPECT_TRUE(m_host.Launched().empty());
}

// Shift+click selects from the item clicked before to the one clicked now; the range joins
// the order in list order, after the item it started from.
TEST_F(PatchDialogChainTest, ShiftClickSelectsARange) {
    // Each writes its letter over byte 0 and at a place of its own: byte 0 tells the last.
    const std::vector<std::vector<Rec>> recs = {{{0, "a", 0, 0}, {4, "1", 0, 0}}, {{0, "b", 0, 0}, {5, "2", 0, 0}},
                                                {{0, "c", 0, 0}, {6, "3", 0, 0}}, {{0, "d", 0, 0}, {7, "4", 0, 0}}};
    const Strings names = {"a42.ips", "b42.ips", "c42.ips", "d42.ips"};
    for (size_t i = 0; i < names.size(); ++i) Put(names[i], IpsText::Encode(recs[i]));
    auto chained = [&](const std::vector<int>& order) {
        std::string image = kRom;
        for (int i : order) image = IpsText::Applied(image, recs[static_cast<size_t>(i)]);
        return image;
    };
    struct Case {
        const char* name;
        std::vector<Click> clicks;
        Strings selected;
        std::vector<int> order;
    } cases[] = {
        {"down", {{"b42.ips", 0}, {"d42.ips", MK_SHIFT}}, {"b42.ips", "c42.ips", "d42.ips"}, {1, 2, 3}},
        {"up", {{"d42.ips", 0}, {"b42.ips", MK_SHIFT}}, {"b42.ips", "c42.ips", "d42.ips"}, {3, 1, 2}},
        {"after_a_ctrl_click",
         {{"d42.ips", 0}, {"a42.ips", MK_CONTROL}, {"c42.ips", MK_SHIFT}},
         {"a42.ips", "b42.ips", "c42.ips"},
         {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome out = OkAfter(c.clicks);
        EXPECT_EQ(out.driverError, "");
        ASSERT_TRUE(out.bClicked);
        EXPECT_EQ(out.selected, c.selected);
        Strings order;
        for (int i : c.order) order.push_back(names[static_cast<size_t>(i)]);
        ExpectQuestion(out, order);
        EXPECT_EQ(testpaths::ReadFileBytes(OutputFile()), chained(c.order));
    }
}

// No: back to the dialog as it was, before the output folder is asked for, nothing fetched,
// written or started.
TEST_F(PatchDialogChainTest, NoOnTheQuestionGoesBackToTheDialog) {
    Put("a42.ips", IpsText::Encode(kA));
    Put("b42.ips", IpsText::Encode(kB));
    ASSERT_TRUE(PluginRegistry::Delete("OutputPath"));
    Outcome out = OkAfter({{"b42.ips", 0}, {"a42.ips", MK_CONTROL}}, IDNO);
    EXPECT_EQ(out.driverError, "");
    ASSERT_TRUE(out.bClicked);
    EXPECT_TRUE(out.bOpenAfterNo);
    EXPECT_EQ(out.selectedAfterNo, (Strings{"a42.ips", "b42.ips"}));
    ExpectQuestion(out, {"b42.ips", "a42.ips"});
    EXPECT_EQ(out.boxes.size(), 1u);
    EXPECT_EQ(m_host.FetchCalls(), 0);
    EXPECT_TRUE(testpaths::FilesIn(m_out.Path()).empty());
    EXPECT_TRUE(m_host.Launched().empty());
    std::string setting;
    EXPECT_FALSE(PluginRegistry::Get("OutputPath", &setting)) << setting;
}

// A second Ctrl+click takes a patch out again: one patch is left, applied as alone, without
// the question; the readme goes back to the patch that stays.
TEST_F(PatchDialogChainTest, CtrlClickBackToOnePatchAppliesItAlone) {
    Put("a42.ips", IpsText::Encode(kA));
    Put("b42.ips", IpsText::Encode(kB));
    Outcome out = OkAfter({{"a42.ips", 0}, {"b42.ips", MK_CONTROL}, {"b42.ips", MK_CONTROL}});
    EXPECT_EQ(out.driverError, "");
    ASSERT_TRUE(out.bClicked);
    EXPECT_EQ(out.selected, Strings{"a42.ips"});
    EXPECT_EQ(out.readme, Readme("a42"));
    EXPECT_TRUE(out.boxes.empty()) << "no question for one patch";
    EXPECT_EQ(testpaths::ReadFileBytes(OutputFile()), kAfterA);
    EXPECT_EQ(m_host.Launched(), Strings{OutputFile()});
}

TEST_F(PatchDialogChainTest, AMissingPatchEndsTheChainAsItEndsOneApply) {
    Put("a42.ips", IpsText::Encode(kA));
    Put("b42.ips", IpsText::Encode(kB));
    const std::string gone = m_base.File("b42.ips");
    Outcome out = OkAfter({{"a42.ips", 0}, {"b42.ips", MK_CONTROL}}, IDYES, [&] { DeleteFileA(gone.c_str()); });
    EXPECT_EQ(out.driverError, "");
    ASSERT_TRUE(out.bClicked);
    ExpectQuestion(out, {"a42.ips", "b42.ips"});
    EXPECT_EQ(out.boxes.size(), 1u) << "only standard output tells";
    EXPECT_NE(out.stdoutText.find("Fichier IPS <" + gone + "> introuvable\n"), std::string::npos) << out.stdoutText;
    EXPECT_TRUE(testpaths::FilesIn(m_out.Path()).empty());
    EXPECT_TRUE(m_host.Launched().empty());
}

// The engine's refusals of an image that is no ROM and of one that a patch has already made:
// a ROM never read is told without a step, an already patched result with its step.
TEST_F(PatchDialogChainTest, RefusedImagesShowTheirBoxes) {
    Put("a42.ips", IpsText::Encode(kA));
    // A BPS patch from another ROM to what kA makes of this one: after kA, nothing is left to do.
    const std::string other = "OTHERROM";
    Put("t42.bps", S(PatchEncoder::Bps(other.size(), kAfterA.size())
                         .TargetRead(B(kAfterA))
                         .Finish(PatchEncoder::Crc(B(other)), PatchEncoder::Crc(B(kAfterA)))));
    struct Case {
        const char* name;
        std::string rom;
        std::string box;
    } cases[] = {
        {"rom_unreadable", "", ApplyMessages::kRomUnreadable},
        {"already_patched", kRom, "Patch 2 sur 2 : " + Text(ApplyMessages::kAlreadyPatched, m_base.File("t42.bps").c_str())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.m_rom = c.rom;
        Outcome out = OkAfter({{"a42.ips", 0}, {"t42.bps", MK_CONTROL}});
        EXPECT_EQ(out.driverError, "");
        ASSERT_TRUE(out.bClicked);
        ASSERT_EQ(out.boxes.size(), 2u);
        EXPECT_EQ(out.boxes[1].text, c.box);
        EXPECT_EQ(out.boxes[1].owner, out.hDialog);
        EXPECT_TRUE(testpaths::FilesIn(m_out.Path()).empty());
        EXPECT_TRUE(m_host.Launched().empty());
    }
}

// An xdelta patch between two others: made for what the IPS patch restores of this ROM, its
// target the source the BPS patch was made for.
TEST_F(PatchDialogChainTest, AnXdeltaStepPatchesTheResultBeforeItAndHandsItsTargetOn) {
    const std::string source = xdeltafixture::Bytes("source.bin");
    const std::string grown = xdeltafixture::Bytes("grow.lzma.out");
    ASSERT_GT(source.size(), 100003u);
    m_host.m_rom = source;
    m_host.m_rom.replace(100000, 3, "XYZ");
    Put("a42.ips", IpsText::Encode({{100000, source.substr(100000, 3), 0, 0}}));
    Put("b42.xdelta", xdeltafixture::Bytes("grow.lzma.vcdiff"));
    const std::string target = grown + "fin!";
    Put("c42.bps", S(PatchEncoder::Bps(grown.size(), target.size())
                         .SourceRead(grown.size())
                         .TargetRead(B("fin!"))
                         .Finish(PatchEncoder::Crc(B(grown)), PatchEncoder::Crc(B(target)))));
    ASSERT_TRUE(testpaths::WriteFileBytes(OutputFile(), "earlier"));

    Outcome out = OkAfter({{"a42.ips", 0}, {"b42.xdelta", MK_CONTROL}, {"c42.bps", MK_CONTROL}});
    EXPECT_EQ(out.driverError, "");
    ASSERT_TRUE(out.bClicked);
    ExpectQuestion(out, {"a42.ips", "b42.xdelta", "c42.bps"});
    EXPECT_EQ(out.boxes.size(), 1u);
    EXPECT_EQ(m_host.FetchCalls(), 1);
    const std::string written = testpaths::ReadFileBytes(OutputFile());
    EXPECT_TRUE(written == target) << written.size() << " bytes, not " << target.size();
    EXPECT_EQ(testpaths::FilesIn(m_out.Path()), Strings{kOutputName});
    EXPECT_EQ(m_host.Launched(), Strings{OutputFile()});
}
