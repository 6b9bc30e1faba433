// The apply job on real files: the host's callback, the patch file, standard output and the
// output file. What the dialog shows of each outcome is tested through the dialog.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/UniqueHandle.h"
#include "patcher/HostSetSize.h"
#include "patcher/OutputFileName.h"
#include "patcher/engine/ImageHeap.h"
#include "patcher/engine/XdeltaApplier.h"
#include "tests/support/ApplyJobFixture.h"
#include "tests/support/IpsText.h"
#include "tests/support/PatchEncoder.h"
#include "tests/support/PatchTestText.h"
#include "tests/support/XdeltaFixture.h"

using Rec = IpsText::Rec;
using Strings = std::vector<std::string>;
using ApplyPatchTest = ApplyJobFixture;

namespace {

using Bytes = PatchEncoder::Bytes;

using patchtext::B;
using patchtext::S;

// A BPS patch from source to source's first 8 bytes and then tail, made for that source.
std::string BpsAppending(const std::string& source, const std::string& tail) {
    const std::string target = source.substr(0, 8) + tail;
    return S(PatchEncoder::Bps(source.size(), target.size()).SourceRead(8).TargetRead(B(tail)).Finish(
        PatchEncoder::Crc(B(source)), PatchEncoder::Crc(B(target))));
}

}  // namespace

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
        int nRomNumber;
        const char* fileName;
    } cases[] = {
        {"..\\..\\evil", 1, "patched_.._.._evil.gba"},
        {"a/b:c*d?e\"f<g>h|i", 2, "patched_a_b_c_d_e_f_g_h_i [2].gba"},
        {"tab\there\x01", 3, "patched_tab_here_.gba"},
        {"", 4, "patched_.gba"},
        {"Pok\xE9mon (F)", 5, "patched_Pok\xE9mon (F).gba"},
        // Characters the code page lacks arrive as '?': the number tells such names apart.
        {"Pok??mon (J)", 6, "patched_Pok__mon (J) [6].gba"},
        {"Pok??mon (J)", 7, "patched_Pok__mon (J) [7].gba"},
        {"?", -8, "patched__ [-8].gba"},
    };
    const std::string patch = m_ips.File("p.ips");
    testpaths::WriteFileBytes(patch, IpsText::Encode({}));
    for (const Case& c : cases) {
        const std::string outPath(OutputFileName::Build(m_out.Path().c_str(), c.romName, c.nRomNumber));
        EXPECT_EQ(outPath, m_out.File(c.fileName)) << c.romName;
        EXPECT_EQ(Run(patch, outPath).status, ApplyStatus::Written) << c.romName;
        EXPECT_TRUE(testpaths::FileExists(m_out.File(c.fileName))) << c.romName;
    }
}

// An image of no bytes was once patched as an empty ROM; it is refused before any patch is
// read, whatever the format and however long the chain.
TEST_F(ApplyPatchTest, NoBytesFromTheHostAreAnUnreadableRomForEveryFormatAndChain) {
    const std::string ips = m_ips.File("p.ips"), bps = m_ips.File("p.bps"), ups = m_ips.File("p.ups");
    testpaths::WriteFileBytes(ips, IpsText::Encode({{2, "AB", 0, 0}}));
    testpaths::WriteFileBytes(bps, S(PatchEncoder::Bps(0, 1).TargetRead({1}).Finish(0, PatchEncoder::Crc({1}))));
    testpaths::WriteFileBytes(ups, S(PatchEncoder::UpsDiff({}, {1})));
    const std::string xdelta = m_ips.File("p.xdelta"), gone = m_ips.File("gone.ips");
    testpaths::WriteFileBytes(xdelta, "any bytes");
    const std::vector<Strings> chains = {{ips}, {bps}, {ups}, {xdelta}, {gone}, {bps, ips, ups}, {gone, xdelta}};
    struct Host {
        const char* name;
        HostFill fill;
        bool bCallbacks;
    } hosts[] = {{"setSize never called", HostFill::Nothing, true},
                 {"setSize with 0", HostFill::SizeZero, true},
                 {"setSize beyond the heap", HostFill::SizeTooBig, true},
                 {"no fetch callback", HostFill::Image, false}};
    ASSERT_TRUE(testpaths::WriteFileBytes(OutputFile(), "earlier"));
    for (const Host& h : hosts) {
        m_host.fill = h.fill;
        m_callbacks.fetchRomImage = h.bCallbacks ? m_callbacks.fetchRomImage : nullptr;
        for (const Strings& chain : chains) {
            SCOPED_TRACE(std::string(h.name) + ", " + chain[0] + " of " + std::to_string(chain.size()));
            m_host.fetches = 0;
            const ApplyOutcome out = RunChain(chain);
            EXPECT_EQ(out.status, ApplyStatus::RomUnreadable);
            EXPECT_EQ(out.step, 0);
            EXPECT_EQ(out.steps, static_cast<int>(chain.size()));
            EXPECT_EQ(out.outPath, "");
            EXPECT_EQ(m_host.fetches, h.bCallbacks ? 1 : 0);
            EXPECT_EQ(m_stdout, "") << "no patch was opened";
            EXPECT_EQ(testpaths::ReadFileBytes(OutputFile()), "earlier");
            EXPECT_EQ(testpaths::FilesIn(m_out.Path()), Strings{kOutputName});
        }
    }
    // A single apply is a chain of one.
    EXPECT_EQ(Run(ips).status, ApplyStatus::RomUnreadable);
}

// ---- chains ----

TEST_F(ApplyPatchTest, AChainAppliesEachPatchToTheResultOfTheOneBefore) {
    // Each checksummed step is made for the result of the step before it, so that applied to
    // anything else (the host's image, say) it is the wrong source.
    const std::string afterIps = "romDATA!";
    const std::string afterBps = "romDATA!+bps";
    const std::string afterUps = "ROMdata!+bps";
    const Strings patches = {m_ips.File("1.ips"), m_ips.File("2.bps"), m_ips.File("3.ups"), m_ips.File("4.ips")};
    testpaths::WriteFileBytes(patches[0], IpsText::Encode({{0, "rom", 0, 0}}));
    testpaths::WriteFileBytes(patches[1], BpsAppending(afterIps, "+bps"));
    testpaths::WriteFileBytes(patches[2], S(PatchEncoder::UpsDiff(B(afterBps), B(afterUps))));
    testpaths::WriteFileBytes(patches[3], IpsText::Encode({{12, "!", 0, 0}}));
    ASSERT_TRUE(testpaths::WriteFileBytes(OutputFile(), "earlier"));

    const ApplyOutcome out = RunChain(patches);
    EXPECT_EQ(out.status, ApplyStatus::Written);
    EXPECT_EQ(out.steps, 4);
    EXPECT_EQ(out.step, 0);
    EXPECT_EQ(out.outPath, OutputFile());
    EXPECT_EQ(testpaths::ReadFileBytes(OutputFile()), afterUps + "!");
    EXPECT_EQ(testpaths::FilesIn(m_out.Path()), Strings{kOutputName});
    EXPECT_EQ(m_host.fetches, 1);
    EXPECT_EQ(m_stdout,
              "Offset 0x000000 : modifications :<rom>\n"
              "Offset 0x00000C : modifications :<!>\n");
}

TEST_F(ApplyPatchTest, TheFirstStepThatFailsEndsTheChainAndNothingIsWritten) {
    // Step 1 makes "romDATA!"; step 2 fails its own way; step 3 is no file at all, so that
    // reading it would end the chain otherwise.
    const std::string patch1 = m_ips.File("1.ips"), missing = m_ips.File("never read.ips");
    testpaths::WriteFileBytes(patch1, IpsText::Encode({{0, "rom", 0, 0}}));
    Bytes damaged = B(BpsAppending("romDATA!", "+"));
    damaged[6] ^= 1;
    struct Case {
        const char* name;
        std::string content;
        ApplyStatus status;
    } cases[] = {
        {"2.bps", BpsAppending(m_host.rom, "+"), ApplyStatus::WrongSource},  // made for the host's image
        {"2.BPS", S(damaged), ApplyStatus::PatchDamaged},
        {"2.ups", "UPS1 cut short", ApplyStatus::ParseError},
        {"2.ips", IpsText::Encode({{0, "x", 0, 0}}, false), ApplyStatus::ParseError},
        {"2.xdelta", "not a delta", ApplyStatus::ParseError},
        // Made to give what step 1 already gave.
        {"2.bps",
         S(PatchEncoder::Bps(3, 8).TargetRead(B("romDATA!")).Finish(PatchEncoder::Crc(B("abc")),
                                                                     PatchEncoder::Crc(B("romDATA!")))),
         ApplyStatus::AlreadyPatched},
        {"2.ups", S(PatchEncoder::UpsDiff(B("an older dump"), B("romDATA!"))), ApplyStatus::AlreadyPatched},
    };
    ASSERT_TRUE(testpaths::WriteFileBytes(OutputFile(), "earlier"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string patch2 = m_ips.File(c.name);
        testpaths::WriteFileBytes(patch2, c.content);
        const ApplyOutcome out = RunChain({patch1, patch2, missing});
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(out.steps, 3);
        EXPECT_EQ(out.step, 2);
        EXPECT_EQ(out.format, PatchFormatOfPath(c.name));
        EXPECT_EQ(out.outPath, "");
        if (c.status == ApplyStatus::WrongSource || c.status == ApplyStatus::AlreadyPatched) {
            // The image's figures are those step 1 left it with.
            EXPECT_EQ(out.actualCrc, PatchEncoder::Crc(B("romDATA!")));
            EXPECT_EQ(out.actualSize, 8u);
        }
        if (c.status == ApplyStatus::WrongSource) EXPECT_EQ(out.expectedCrc, PatchEncoder::Crc(B(m_host.rom)));
        EXPECT_EQ(m_stdout.find("introuvable"), std::string::npos) << "step 3 is never opened";
        EXPECT_EQ(testpaths::ReadFileBytes(OutputFile()), "earlier");
        EXPECT_EQ(testpaths::FilesIn(m_out.Path()), Strings{kOutputName});
        DeleteFileA(patch2.c_str());
    }
}

TEST_F(ApplyPatchTest, AMissingPatchEndsTheChainAsItEndsASingleApply) {
    const std::string patch1 = m_ips.File("1.ips"), later = m_ips.File("3.ips");
    testpaths::WriteFileBytes(patch1, IpsText::Encode({{0, "rom", 0, 0}}));
    testpaths::WriteFileBytes(later, IpsText::Encode({{0, "never", 0, 0}}));
    struct Case {
        const char* name;
        const char* format;
    } cases[] = {{"gone.ips", "IPS"}, {"gone.bps", "BPS"}, {"gone.ups", "UPS"}, {"gone.vcdiff", "xdelta"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string gone = m_ips.File(c.name);
        const ApplyOutcome out = RunChain({patch1, gone, later});
        EXPECT_EQ(out.status, ApplyStatus::PatchNotFound);
        EXPECT_EQ(out.step, 2);
        EXPECT_EQ(out.outPath, "");
        EXPECT_EQ(m_stdout, std::string("Offset 0x000000 : modifications :<rom>\n") + "Fichier " + c.format + " <" +
                                gone + "> introuvable\n");
        EXPECT_FALSE(testpaths::FileExists(OutputFile()));
    }
    // A reader for every step is known before the host is asked.
    m_host.fetches = 0;
    const ApplyOutcome out = RunChain({patch1, later, m_ips.File("readme.txt")});
    EXPECT_EQ(out.status, ApplyStatus::UnknownFormat);
    EXPECT_EQ(out.step, 3);
    EXPECT_EQ(m_host.fetches, 0);
}

// xdelta patches made by the xdelta3 program inside chains: in the middle its target is the
// next step's image, last it is written as it is decoded; failing either way, it ends the
// chain with its step and leaves the earlier output as it was. The host's ROM is the
// program's source with three bytes off, well past the first windows; the IPS step puts them
// back, or does nothing.
TEST_F(ApplyPatchTest, XdeltaStepsInAChainTakeTheImageBeforeThemAndGiveTheirTarget) {
    const std::string source = xdeltafixture::Bytes("source.bin");
    ASSERT_GT(source.size(), 100003u);
    m_host.rom = source;
    m_host.rom.replace(100000, 3, "XYZ");
    const std::string mend = m_ips.File("mend.ips"), keep = m_ips.File("keep.ips"), grow = m_ips.File("grow.xdelta"),
                      shrink = m_ips.File("shrink.vcdiff"), tail = m_ips.File("tail.bps");
    testpaths::WriteFileBytes(mend, IpsText::Encode({{100000, source.substr(100000, 3), 0, 0}}));
    testpaths::WriteFileBytes(keep, IpsText::Encode({}));
    testpaths::WriteFileBytes(grow, xdeltafixture::Bytes("grow.lzma.vcdiff"));
    testpaths::WriteFileBytes(shrink, xdeltafixture::Bytes("shrink.djw.vcdiff"));
    const std::string grown = xdeltafixture::Bytes("grow.lzma.out");
    testpaths::WriteFileBytes(tail, BpsAppending(grown, "+bps"));
    struct Case {
        const char* name;
        Strings chain;
        ApplyStatus status;
        int step;
        std::string output;  // what the output file holds after
    } cases[] = {
        {"in the middle", {mend, grow, tail}, ApplyStatus::Written, 0, grown.substr(0, 8) + "+bps"},
        {"last", {mend, shrink}, ApplyStatus::Written, 0, xdeltafixture::Bytes("shrink.djw.out")},
        {"first, on the ROM as it is", {grow, tail}, ApplyStatus::WindowChecksum, 1, "earlier"},
        {"failing in the middle", {keep, grow, tail}, ApplyStatus::WindowChecksum, 2, "earlier"},
        {"failing last", {keep, shrink}, ApplyStatus::WindowChecksum, 2, "earlier"},
        {"its result not the next step's source", {mend, shrink, tail}, ApplyStatus::WrongSource, 3, "earlier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(testpaths::WriteFileBytes(OutputFile(), "earlier"));
        m_host.fetches = 0;
        const ApplyOutcome out = RunChain(c.chain);
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(out.step, c.step);
        EXPECT_EQ(out.steps, static_cast<int>(c.chain.size()));
        EXPECT_EQ(out.outPath, c.status == ApplyStatus::Written ? OutputFile() : "");
        EXPECT_EQ(m_host.fetches, 1);
        const std::string written = testpaths::ReadFileBytes(OutputFile());
        EXPECT_TRUE(written == c.output) << written.size() << " bytes, not " << c.output.size();
        EXPECT_EQ(testpaths::FilesIn(m_out.Path()), Strings{kOutputName});
    }
}

namespace {

// The image heap's bytes in use and their peak.
struct HeapPeak {
    static inline size_t s_nInUse = 0, s_nPeak = 0;
    static void* Realloc(void* p, size_t n) {
        const size_t nOld = p ? _msize(p) : 0;
        void* q = realloc(p, n);
        if (q) {
            s_nInUse = s_nInUse - nOld + n;
            s_nPeak = std::max(s_nPeak, s_nInUse);
        }
        return q;
    }
    static void Free(void* p) {
        if (p) s_nInUse -= _msize(p);
        free(p);
    }
    HeapPeak() : m_oldRealloc(ImageHeap::SetReallocForTesting(&Realloc)), m_oldFree(ImageHeap::SetFreeForTesting(&Free)) {
        s_nInUse = s_nPeak = 0;
    }
    ~HeapPeak() {
        ImageHeap::SetReallocForTesting(m_oldRealloc);
        ImageHeap::SetFreeForTesting(m_oldFree);
    }
    ImageHeap::ReallocFn m_oldRealloc;
    ImageHeap::FreeFn m_oldFree;
};

}  // namespace

// A 4 MiB ROM to a 32 MiB target: the target goes to the output as it is decoded, so the heap
// holds the ROM and the decoder's working set, never the target.
TEST_F(ApplyPatchTest, AnXdeltaTargetFarLargerThanTheRomIsNeverHeldWhole) {
    m_host.rom = xdeltafixture::Bytes("big.target");
    const std::string expected = xdeltafixture::Bytes("huge.none.out");
    ASSERT_EQ(expected.size(), 8 * m_host.rom.size());
    const std::string patch = m_ips.File("huge.xdelta");
    testpaths::WriteFileBytes(patch, xdeltafixture::Bytes("huge.none.vcdiff"));
    size_t nPeak;
    {
        HeapPeak heap;
        ASSERT_EQ(Run(patch).status, ApplyStatus::Written);
        nPeak = HeapPeak::s_nPeak;
        EXPECT_EQ(HeapPeak::s_nInUse, 0u);
    }
    const std::string written = testpaths::ReadFileBytes(OutputFile());
    EXPECT_TRUE(written == expected) << written.size() << " bytes, not " << expected.size();
    EXPECT_GE(nPeak, m_host.rom.size());
    EXPECT_LE(nPeak, m_host.rom.size() + XdeltaApplier::kWorkingSetLimit);
    EXPECT_LT(nPeak, m_host.rom.size() + expected.size() / 2) << nPeak;
}
