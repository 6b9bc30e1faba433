// Every format through the real dialog, as the host reaches it: listed together, applied
// byte-exact (xdelta against the xdelta3 program's own decode), and each check failing with
// its box, nothing written (an earlier output left as it was, even one held open) and nothing
// started. Names outside the ANSI code page reach the patch and its readme through their 8.3
// names.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/UniqueHandle.h"
#include "patcher/ApplyMessages.h"
#include "patcher/CApplyPatchDlg.h"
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

using testpaths::TempDir;
using D = PatchDialogDriver;
using Strings = std::vector<std::string>;
using Bytes = PatchEncoder::Bytes;

namespace {

const char kRomName[] = "Demo Quest";
const char kOutputName[] = "patched_Demo Quest.gba";
const std::string kRom = "ROMDATA!";

using patchtext::B;
using patchtext::S;
using patchtext::Text;

// A BPS patch from kRom: every action kind, the target longer than the source.
// "ROM" read from the source, "xy" from the patch, "ATA!" copied from the source's 4,
// "ROMxy" copied from the target's start: "ROMxyATA!ROMxy".
const std::string kBpsTarget = "ROMxyATA!ROMxy";
PatchEncoder BpsBody(const std::string& source) {
    PatchEncoder e = PatchEncoder::Bps(source.size(), kBpsTarget.size());
    e.SourceRead(3).TargetRead(B("xy")).SourceCopy(4, 4).TargetCopy(5, 0);
    return e;
}
Bytes GoodBps() { return BpsBody(kRom).Finish(PatchEncoder::Crc(B(kRom)), PatchEncoder::Crc(B(kBpsTarget))); }
const std::string kUpsTarget = "RxMDATA!+";
Bytes GoodUps() { return PatchEncoder::UpsDiff(B(kRom), B(kUpsTarget)); }

struct Outcome {
    std::string driverError;
    HWND hDialog = nullptr;
    bool bSelected = false;
    std::vector<MessageBoxWatcher::Box> boxes;
    std::string stdoutText;
    Strings patches;
    std::string readme, readmeText;
};

class PatchFormatsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(m_host.Error(), "");
        ASSERT_TRUE(PluginRegistry::Set("IPSBasePath", m_base.Path()));
        ASSERT_TRUE(PluginRegistry::Set("OutputPath", m_out.Path()));
        m_host.m_rom = kRom;
    }

    // Selects the patch, shows its readme, ticks the launch box and presses OK.
    Outcome OkWith(const std::string& item) {
        Outcome out;
        MessageBoxWatcher boxes(IDOK, "VORTANE");
        StdoutCapture capture;
        D driver([&](HWND h) {
            out.hDialog = h;
            out.patches = D::PatchItems(h);
            out.bSelected = D::SelectPatch(h, item) && D::SetLaunch(h, true);
            out.readme = D::Text(h, 2018);
            out.readmeText = D::ViewerText(h);
            D::Press(h, IDOK);
        });
        m_host.Click(kRomName, 42);
        out.driverError = driver.Finish();
        out.stdoutText = capture.Finish();
        out.boxes = boxes.Boxes();
        return out;
    }
    std::string OutputFile() const { return m_out.File(kOutputName); }

    PluginRegistry m_registry;
    TempDir m_base, m_out;
    PluginHost m_host;
};

}  // namespace

TEST_F(PatchFormatsDialogTest, EachFormatIsAppliedByteExactAndLaunched) {
    struct Case {
        std::string file;
        std::string patch;
        std::string expected;
        std::string rom = kRom;
    };
    // Grown past the end, then cut by the three bytes after the end marker.
    const std::vector<IpsText::Rec> grown = {{0, "rom", 0, 0}, {8, "xyzw", 0, 0}};
    std::vector<Case> cases = {
        {"hack42.bps", S(GoodBps()), kBpsTarget},
        {"trad42.UPS", S(GoodUps()), kUpsTarget},
        {"cut42.ips", IpsText::Encode(grown) + std::string("\0\0\x0A", 3), "romDATA!xy"},
    };
    // The xdelta3 program's patches with each secondary compressor and none, growth named
    // .xdelta and shrink .vcdiff.
    const std::string source = xdeltafixture::Bytes("source.bin");
    for (const char* compressor : {"none", "lzma", "djw", "fgk"}) {
        for (const char* change : {"grow", "shrink"}) {
            const std::string made = std::string(change) + "." + compressor;
            const std::string file = std::string(change) + "_" + compressor + "42" +
                                     (std::string(change) == "grow" ? ".xdelta" : ".vcdiff");
            cases.push_back({file, xdeltafixture::Bytes(made + ".vcdiff"), xdeltafixture::Bytes(made + ".out"), source});
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        DeleteFileA(OutputFile().c_str());
        m_host.m_rom = c.rom;
        ASSERT_TRUE(testpaths::WriteFileBytes(m_base.File(c.file), c.patch));
        Outcome out = OkWith(c.file);
        EXPECT_EQ(out.driverError, "");
        ASSERT_TRUE(out.bSelected) << ::testing::PrintToString(out.patches);
        EXPECT_EQ(m_host.FetchCalls(), 1);
        const std::string written = testpaths::ReadFileBytes(OutputFile());
        EXPECT_TRUE(written == c.expected) << written.size() << " bytes, not " << c.expected.size();
        EXPECT_EQ(testpaths::FilesIn(m_out.Path()), Strings{kOutputName});
        EXPECT_EQ(m_host.Launched(), Strings{OutputFile()});
        EXPECT_TRUE(out.boxes.empty());
        DeleteFileA(m_base.File(c.file).c_str());
    }
}

TEST_F(PatchFormatsDialogTest, EachFailedCheckShowsItsBoxWritesNothingAndLaunchesNothing) {
    const std::string other = "OTHERROM!";
    Bytes damaged = GoodBps();
    damaged[damaged.size() / 2] ^= 0x01;  // the patch's own CRC32 no longer matches
    Bytes damagedUps = GoodUps();
    damagedUps[6] ^= 0x40;
    Bytes badTarget = BpsBody(kRom).Finish(PatchEncoder::Crc(B(kRom)), 0x12345678);
    Bytes badTargetUps = PatchEncoder::Ups(kRom.size(), kUpsTarget.size())
                             .Hunk(1, {'x' ^ 'O'})
                             .Hunk(5, {'+'})
                             .Finish(PatchEncoder::Crc(B(kRom)), 0xCAFEF00D);
    // A patch for another ROM, with its own CRC32s right.
    Bytes forOther = BpsBody(other).Finish(PatchEncoder::Crc(B(other)), PatchEncoder::Crc(B(kBpsTarget)));
    Bytes forOtherUps = PatchEncoder::UpsDiff(B(other), B(kUpsTarget));
    Bytes actionPastTarget = PatchEncoder::Bps(kRom.size(), 4).SourceRead(8).Finish(
        PatchEncoder::Crc(B(kRom)), PatchEncoder::Crc(B(kRom.substr(0, 4))));

    // Patches from another ROM to this one.
    Bytes donePatch = PatchEncoder::Bps(other.size(), kRom.size())
                          .TargetRead(B(kRom))
                          .Finish(PatchEncoder::Crc(B(other)), PatchEncoder::Crc(B(kRom)));
    Bytes doneUps = PatchEncoder::UpsDiff(B(other), B(kRom));
    // The xdelta3 program's patches on a ROM one byte off, well past their first windows, so
    // that some of the target is decoded before the checksum fails; and patches that do not
    // decode.
    const std::string source = xdeltafixture::Bytes("source.bin");
    std::string wrongSource = source;
    wrongSource[100000] ^= 0x5A;
    std::string lzmaBroken = xdeltafixture::Bytes("grow.lzma.vcdiff");
    const size_t xz = lzmaBroken.find("\xFD" "7zXZ");
    ASSERT_NE(xz, std::string::npos);
    lzmaBroken[xz + 1] = 'Z';
    const std::string cut = xdeltafixture::Bytes("shrink.none.vcdiff");

    const uint32_t romCrc = PatchEncoder::Crc(B(kRom));
    const uint32_t otherCrc = PatchEncoder::Crc(B(other));
    struct Case {
        const char* file;
        std::string patch;
        std::string text;  // with the patch's path in place of %s
        std::string rom = kRom;
    } cases[] = {
        {"damaged42.bps", S(damaged), ApplyMessages::kPatchDamaged},
        {"damaged42.ups", S(damagedUps), ApplyMessages::kPatchDamaged},
        {"other42.bps", S(forOther), Text(ApplyMessages::kWrongSource, "%s", otherCrc, 9u, romCrc, 8u)},
        {"other42.ups", S(forOtherUps), Text(ApplyMessages::kWrongSource, "%s", otherCrc, 9u, romCrc, 8u)},
        {"result42.bps", S(badTarget),
         Text(ApplyMessages::kWrongResult, "%s", PatchEncoder::Crc(B(kBpsTarget)), 0x12345678u)},
        {"result42.ups", S(badTargetUps),
         Text(ApplyMessages::kWrongResult, "%s", PatchEncoder::Crc(B(kUpsTarget)), 0xCAFEF00Du)},
        {"bounds42.bps", S(actionPastTarget), ApplyMessages::kParseError},
        {"done42.bps", S(donePatch), ApplyMessages::kAlreadyPatched},
        {"done42.ups", S(doneUps), ApplyMessages::kAlreadyPatched},
        {"grow42.xdelta", xdeltafixture::Bytes("grow.lzma.vcdiff"), ApplyMessages::kWindowChecksum, wrongSource},
        {"shrink42.vcdiff", xdeltafixture::Bytes("shrink.djw.vcdiff"), ApplyMessages::kWindowChecksum, wrongSource},
        {"lzma42.xdelta", lzmaBroken, ApplyMessages::kParseError, source},
        {"cut42.vcdiff", cut.substr(0, cut.size() / 2), ApplyMessages::kParseError, source},
    };
    // The output of an earlier run stays as it was.
    ASSERT_TRUE(testpaths::WriteFileBytes(OutputFile(), "earlier"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        m_host.m_rom = c.rom;
        const std::string path = m_base.File(c.file);
        ASSERT_TRUE(testpaths::WriteFileBytes(path, c.patch));
        Outcome out = OkWith(c.file);
        EXPECT_EQ(out.driverError, "");
        ASSERT_TRUE(out.bSelected) << ::testing::PrintToString(out.patches);
        ASSERT_EQ(out.boxes.size(), 1u);
        EXPECT_EQ(out.boxes[0].caption, "VORTANE");
        EXPECT_EQ(out.boxes[0].text, Text(c.text.c_str(), path.c_str()));
        EXPECT_EQ(out.boxes[0].owner, out.hDialog);
        EXPECT_TRUE(m_host.Launched().empty());
        const std::string now = testpaths::ReadFileBytes(OutputFile());
        EXPECT_TRUE(now == "earlier") << now.size() << " bytes";
        EXPECT_EQ(testpaths::FilesIn(m_out.Path()), Strings{kOutputName});
        DeleteFileA(path.c_str());
    }
}

// An earlier output held open without share-write and share-delete, as a program reading it
// holds it: the new one, made whole beside it (an xdelta target written as it is decoded),
// cannot take its place and is removed.
TEST_F(PatchFormatsDialogTest, AnEarlierOutputHeldOpenStaysAsItWasAndTheWriteErrorShows) {
    struct Case {
        const char* file;
        std::string patch;
        std::string rom;
    } cases[] = {
        {"new42.ips", IpsText::Encode({{0, "new", 0, 0}}), kRom},
        {"grow42.xdelta", xdeltafixture::Bytes("grow.djw.vcdiff"), xdeltafixture::Bytes("source.bin")},
    };
    const std::string earlier = "an earlier output";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        m_host.m_rom = c.rom;
        const std::string path = m_base.File(c.file);
        ASSERT_TRUE(testpaths::WriteFileBytes(path, c.patch));
        ASSERT_TRUE(testpaths::WriteFileBytes(OutputFile(), earlier));
        Outcome out;
        {
            ScopedHandle held(CreateFileA(OutputFile().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
            ASSERT_TRUE(held);
            out = OkWith(c.file);
        }
        EXPECT_EQ(out.driverError, "");
        ASSERT_TRUE(out.bSelected) << ::testing::PrintToString(out.patches);
        ASSERT_EQ(out.boxes.size(), 1u);
        EXPECT_EQ(out.boxes[0].text, Text(ApplyMessages::kWriteError, OutputFile().c_str()));
        EXPECT_EQ(out.boxes[0].owner, out.hDialog);
        EXPECT_EQ(m_host.FetchCalls(), 1);
        EXPECT_TRUE(m_host.Launched().empty());
        const std::string now = testpaths::ReadFileBytes(OutputFile());
        EXPECT_TRUE(now == earlier) << now.size() << " bytes";
        EXPECT_EQ(testpaths::FilesIn(m_out.Path()), Strings{kOutputName}) << "no temporary file is left";
        DeleteFileA(path.c_str());
    }
}

// The box texts, byte for byte in Windows-1252: the tests above take them from these names.
TEST(ApplyMessagesText, AreTheUsersWords) {
    struct Case {
        const char* constant;
        const char* bytes;
    } cases[] = {
        {ApplyMessages::kNoMemory, "M\xE9moire insuffisante pour appliquer le fichier %s %s."},
        {ApplyMessages::kWriteError, "Impossible d'\xE9" "crire le fichier de sortie %s."},
        {CApplyPatchDlg::kTitleBaseFolder, "Veuillez s\xE9lectioner le r\xE9pertoire de base."},
        {CApplyPatchDlg::kTitleOutputFolder, "Veuillez s\xE9lectioner le r\xE9pertoire de sortie des fichiers patch\xE9s."},
        {ApplyMessages::kParseError, "Erreur sur le parse du fichier %s. Fichier incorrect?"},
        {ApplyMessages::kPatchDamaged, "Le fichier %s est endommag\xE9 : son CRC32 ne correspond pas \xE0 son contenu."},
        {ApplyMessages::kWrongSource,
         "Le patch %s n'est pas pr\xE9vu pour cette ROM : CRC32 attendu %08X (%u octets), celui de la ROM est %08X "
         "(%u octets)."},
        {ApplyMessages::kWrongResult,
         "Le r\xE9sultat du patch %s ne correspond pas au CRC32 attendu (%08X au lieu de %08X) : rien n'a \xE9t\xE9 "
         "\xE9" "crit."},
        {ApplyMessages::kWindowChecksum,
         "Le patch %s n'est pas pr\xE9vu pour cette ROM ou il est endommag\xE9 : le contr\xF4le Adler-32 du r\xE9sultat "
         "ne correspond pas. Rien n'a \xE9t\xE9 \xE9" "crit."},
        {ApplyMessages::kAlreadyPatched, "La ROM est d\xE9j\xE0 patch\xE9" "e par %s : rien n'a \xE9t\xE9 \xE9" "crit."},
        {ApplyMessages::kRomUnreadable, "La ROM n'a pas pu \xEAtre lue : rien n'a \xE9t\xE9 \xE9" "crit."},
        {ApplyMessages::kChainStep, "Patch %d sur %d : "},
    };
    for (const Case& c : cases) EXPECT_STREQ(c.constant, c.bytes);
}

// A chain's texts: the failing step's own text after its place in the chain, naming that step's
// patch; failures outside any step as for one patch; the question lists the patches in order.
TEST(ApplyMessagesText, ChainTextsNameTheStepAndItsPatch) {
    const std::vector<CString> paths = {"C:\\ips\\a42.ips", "C:\\ips\\Hacks\\b42.bps", "C:\\ips\\c42.ups"};
    const char kOut[] = "C:\\out\\patched_x.gba";
    auto outcome = [](ApplyStatus status, int nStep) {
        ApplyOutcome o;
        o.status = status;
        o.format = PatchFormat::Bps;
        o.steps = 3;
        o.step = nStep;
        o.expectedCrc = 0x11111111;
        o.expectedSize = 9;
        o.actualCrc = 0x22222222;
        o.actualSize = 8;
        return o;
    };
    struct Case {
        ApplyOutcome outcome;
        std::string text;
    } cases[] = {
        {outcome(ApplyStatus::WrongSource, 2),
         "Patch 2 sur 3 : " + Text(ApplyMessages::kWrongSource, "C:\\ips\\Hacks\\b42.bps", 0x11111111u, 9u, 0x22222222u, 8u)},
        {outcome(ApplyStatus::AlreadyPatched, 3), "Patch 3 sur 3 : " + Text(ApplyMessages::kAlreadyPatched, "C:\\ips\\c42.ups")},
        {outcome(ApplyStatus::WindowChecksum, 1), "Patch 1 sur 3 : " + Text(ApplyMessages::kWindowChecksum, "C:\\ips\\a42.ips")},
        {outcome(ApplyStatus::RomUnreadable, 0), ApplyMessages::kRomUnreadable},
        {outcome(ApplyStatus::WriteFailed, 0), Text(ApplyMessages::kWriteError, kOut)},
        {outcome(ApplyStatus::PatchNotFound, 2), ""},  // standard output alone says so
        {[&] {
             ApplyOutcome o = outcome(ApplyStatus::OutOfMemory, 0);  // before any patch was read
             o.format = PatchFormat::Unknown;
             return o;
         }(),
         Text(ApplyMessages::kNoMemory, "IPS", "C:\\ips\\a42.ips")},
        {outcome(ApplyStatus::ParseError, 7), Text(ApplyMessages::kParseError, "C:\\ips\\a42.ips")},  // no such step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome.step);
        EXPECT_EQ(std::string(ApplyMessages::ForChain(c.outcome, paths, kOut)), c.text);
    }
    // A patch alone is no chain: its box has no step.
    EXPECT_EQ(std::string(ApplyMessages::ForChain(outcome(ApplyStatus::ParseError, 1), {paths.front()}, kOut)),
              Text(ApplyMessages::kParseError, "C:\\ips\\a42.ips"));
    EXPECT_EQ(std::string(ApplyMessages::ChainConfirmation({"a42.ips", "Hacks\\b42.bps", "c42.ups"})),
              "Appliquer ces 3 patchs dans cet ordre ?\r\n\r\n1. a42.ips\r\n2. Hacks\\b42.bps\r\n3. c42.ups");
}

TEST_F(PatchFormatsDialogTest, MissingPatchOfEachFormatIsOnlyLogged) {
    for (const char* name : {"gone42.ips", "gone42.bps", "gone42.ups"}) {
        SCOPED_TRACE(name);
        const std::string path = m_base.File(name);
        ASSERT_TRUE(testpaths::WriteFileBytes(path, "x"));
        Outcome out;
        {
            MessageBoxWatcher boxes(IDOK, "VORTANE");
            StdoutCapture capture;
            D driver([&](HWND h) {
                out.bSelected = D::SelectPatch(h, name) && D::SetLaunch(h, true);
                DeleteFileA(path.c_str());
                D::Press(h, IDOK);
            });
            m_host.Click(kRomName, 42);
            out.driverError = driver.Finish();
            out.stdoutText = capture.Finish();
            out.boxes = boxes.Boxes();
        }
        EXPECT_EQ(out.driverError, "");
        ASSERT_TRUE(out.bSelected);
        const std::string format = std::string(name).substr(7, 3);
        std::string upper;
        for (char ch : format) upper += char(ch - 'a' + 'A');
        EXPECT_NE(out.stdoutText.find("Fichier " + upper + " <" + path + "> introuvable\n"), std::string::npos)
            << out.stdoutText;
        EXPECT_TRUE(out.boxes.empty());
        EXPECT_TRUE(testpaths::FilesIn(m_out.Path()).empty());
        EXPECT_TRUE(m_host.Launched().empty());
    }
}

namespace {
bool WriteWide(const std::wstring& path, const std::string& bytes) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD n = 0;
    const bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) && n == bytes.size();
    CloseHandle(h);
    return ok;
}
std::wstring WideOf(const std::string& s) {
    std::wstring w(s.size() + 1, L'\0');
    w.resize(MultiByteToWideChar(CP_ACP, 0, s.c_str(), -1, &w[0], static_cast<int>(w.size())) - 1);
    return w;
}
}  // namespace

TEST_F(PatchFormatsDialogTest, NameOutsideTheCodePageIsAppliedAndItsReadmeShown) {
    // "ゲーム42" in katakana: listed with a '?' for each character the code page lacks.
    const std::wstring stem = WideOf(m_base.Path()) + L"\\\x30B2\x30FC\x30E0" L"42";
    ASSERT_TRUE(WriteWide(stem + L".bps", S(GoodBps())));
    ASSERT_TRUE(WriteWide(stem + L".txt", "Traduction japonaise\r\n"));
    // A patch whose name fits the code page and matches "???42.bps" as a wildcard.
    ASSERT_TRUE(testpaths::WriteFileBytes(m_base.File("abc42.bps"), "x"));
    ASSERT_TRUE(testpaths::WriteFileBytes(m_base.File("abc42.txt"), "autre"));

    Outcome out = OkWith("???42.bps");
    EXPECT_EQ(out.driverError, "");
    ASSERT_TRUE(out.bSelected) << ::testing::PrintToString(out.patches);
    EXPECT_EQ(out.patches, (Strings{"???42.bps", "abc42.bps"}));
    EXPECT_EQ(out.readmeText, "Traduction japonaise\r\n");
    EXPECT_NE(out.readme.find('~'), std::string::npos) << "the 8.3 name: " << out.readme;
    EXPECT_EQ(testpaths::ReadFileBytes(OutputFile()), kBpsTarget);
    EXPECT_EQ(m_host.Launched(), Strings{OutputFile()});
    EXPECT_TRUE(out.boxes.empty());
}
