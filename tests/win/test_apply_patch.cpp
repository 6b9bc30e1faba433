// The apply job on real files: the host's callback, the patch file, standard output and the
// output file. What the dialog shows of each outcome is tested through the dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/UniqueHandle.h"
#include "patcher/HostSetSize.h"
#include "patcher/OutputFileName.h"
#include "tests/support/ApplyJobFixture.h"
#include "tests/support/IpsText.h"

using Rec = IpsText::Rec;
using Strings = std::vector<std::string>;
using ApplyPatchTest = ApplyJobFixture;

TEST_F(ApplyPatchTest, WritesThePatchedImageAndLogsPlainRecords) {
    const std::vector<Rec> recs = {{0, "rom", 0, 0}, {8, std::string("xy\0z", 4), 0, 0}, {10, "", 3, 'Q'}};
    const std::string patch = m_ips.File("game42.ips");
    testpaths::WriteFileBytes(patch, IpsText::Encode(recs));
    const ApplyOutcome out = Run(patch);

    EXPECT_EQ(out.status, ApplyStatus::Written);
    EXPECT_EQ(out.format, PatchFormat::Ips);
    EXPECT_EQ(out.outPath, OutputFile());
    EXPECT_EQ(testpaths::ReadFileBytes(OutputFile()), "romDATA!xyQQQ");
    EXPECT_EQ(m_stdout,
              "Offset 0x000000 : modifications :<rom>\n"
              "Offset 0x000008 : modifications :<xy>\n");
    EXPECT_EQ(m_host.fetches, 1);
    EXPECT_EQ(m_host.handle, kRomHandle);
    EXPECT_EQ(m_host.minusOne, 0xFFFFFFFFu);
    EXPECT_EQ(m_host.setSize, &setSize);
}

TEST_F(ApplyPatchTest, AsksTheHostBeforeOpeningThePatch) {
    // The patch appears only while the host is being asked for the image.
    m_host.rom = "abc";
    for (const char* name : {"late.ips", "late.bps", "late.ups"}) {
        SCOPED_TRACE(name);
        const std::string patch = m_ips.File(name);
        m_host.createOnFetch = patch;
        m_host.createContent = IpsText::Encode({{1, "Z", 0, 0}});
        const ApplyOutcome out = Run(patch);
        // Found in every format; only IPS reads these bytes as a patch.
        EXPECT_NE(out.status, ApplyStatus::PatchNotFound);
        DeleteFileA(patch.c_str());
    }
    EXPECT_EQ(testpaths::ReadFileBytes(OutputFile()), "aZc");
}

TEST_F(ApplyPatchTest, MissingPatchIsOnlyLoggedAfterTheHostWasAsked) {
    struct Case {
        const char* name;
        const char* format;
    } cases[] = {{"nothere.ips", "IPS"}, {"nothere.BPS", "BPS"}, {"nothere.ups", "UPS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_host.fetches = 0;
        const std::string patch = m_ips.File(c.name);
        const ApplyOutcome out = Run(patch);
        EXPECT_EQ(out.status, ApplyStatus::PatchNotFound);
        EXPECT_EQ(out.outPath, "");
        EXPECT_EQ(m_host.fetches, 1);
        EXPECT_EQ(m_stdout, std::string("Fichier ") + c.format + " <" + patch + "> introuvable\n");
        EXPECT_FALSE(testpaths::FileExists(OutputFile()));
    }
}

TEST_F(ApplyPatchTest, FailuresLeaveAnEarlierOutputAsItWas) {
    m_host.rom = "abc";
    struct Case {
        const char* name;
        std::string content;
        ApplyStatus status;
    } cases[] = {
        {"short_header.ips", "PAT", ApplyStatus::ParseError},
        {"no_end_marker.ips", IpsText::Encode({{0, "x", 0, 0}}, false), ApplyStatus::ParseError},
        {"cut_in_data.ips", IpsText::Encode({{0, "xyz", 0, 0}}).substr(0, 10), ApplyStatus::ParseError},
        {"not_a_bps.bps", "PATCHEOF", ApplyStatus::ParseError},
        {"empty.ups", "", ApplyStatus::ParseError},
        // No engine reads it: refused before the host is asked.
        {"readme.txt", IpsText::Encode({}), ApplyStatus::UnknownFormat},
    };
    ASSERT_TRUE(testpaths::WriteFileBytes(OutputFile(), "earlier"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string patch = m_ips.File(c.name);
        testpaths::WriteFileBytes(patch, c.content);
        const ApplyOutcome out = Run(patch);
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(out.outPath, "");
        EXPECT_EQ(testpaths::ReadFileBytes(OutputFile()), "earlier");
    }
}

TEST_F(ApplyPatchTest, UnwritableOutputIsAFailure) {
    const std::string patch = m_ips.File("ok.ips");
    testpaths::WriteFileBytes(patch, IpsText::Encode({}));
    const ApplyOutcome out = Run(patch, m_out.File("no such folder\\x.gba"));
    EXPECT_EQ(out.status, ApplyStatus::WriteFailed);
    EXPECT_EQ(out.outPath, "");
}

TEST_F(ApplyPatchTest, AnOutputHeldOpenStaysAsItWasUntilItCanBeReplaced) {
    // Opened without share-write and share-delete, as a program reading the earlier output
    // holds it: the new one cannot take its place, and nothing of it is left in the folder.
    const std::string patch = m_ips.File("p.ips");
    testpaths::WriteFileBytes(patch, IpsText::Encode({{0, "new", 0, 0}}));
    ASSERT_TRUE(testpaths::WriteFileBytes(OutputFile(), "an earlier, longer output"));
    {
        ScopedHandle held(CreateFileA(OutputFile().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(held);
        const ApplyOutcome out = Run(patch);
        EXPECT_EQ(out.status, ApplyStatus::WriteFailed);
        EXPECT_EQ(out.step, 0);
        EXPECT_EQ(out.outPath, "");
    }
    EXPECT_EQ(testpaths::ReadFileBytes(OutputFile()), "an earlier, longer output");
    EXPECT_EQ(testpaths::FilesIn(m_out.Path()), Strings{kOutputName});
    // Released, it is replaced whole: none of its longer tail is kept.
    EXPECT_EQ(Run(patch).status, ApplyStatus::Written);
    EXPECT_EQ(testpaths::ReadFileBytes(OutputFile()), "newDATA!");
    EXPECT_EQ(testpaths::FilesIn(m_out.Path()), Strings{kOutputName});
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
    const std::string patch = m_ips.File("p.ips");
    testpaths::WriteFileBytes(patch, IpsText::Encode({}));
    for (const Case& c : cases) {
        const std::string outPath(OutputFileName::Build(m_out.Path().c_str(), c.romName));
        EXPECT_EQ(outPath, m_out.File(c.fileName)) << c.romName;
        EXPECT_EQ(Run(patch, outPath).status, ApplyStatus::Written) << c.romName;
        EXPECT_TRUE(testpaths::FileExists(m_out.File(c.fileName))) << c.romName;
    }
}

TEST_F(ApplyPatchTest, WithoutCallbacksPatchesAnEmptyImage) {
    m_callbacks.fetchRomImage = nullptr;
    const std::string patch = m_ips.File("p.ips");
    testpaths::WriteFileBytes(patch, IpsText::Encode({{2, "AB", 0, 0}}));
    EXPECT_EQ(Run(patch).status, ApplyStatus::Written);
    EXPECT_EQ(testpaths::ReadFileBytes(OutputFile()), std::string("\0\0AB", 4));
}
