#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "patcher/engine/BpsApplier.h"
#include "patcher/engine/ImageHeap.h"
#include "patcher/engine/PatchCursor.h"
#include "patcher/engine/UpsApplier.h"
#include "tests/support/PatchEncoder.h"
#include "tests/support/ReferencePatcher.h"

// Results by name in failure messages.
void PrintTo(ChecksumResult r, std::ostream* os) {
    static const char* const names[] = {"Applied",    "PatchDamaged", "WrongSource", "AlreadyPatched",
                                        "ParseError", "WrongResult",  "OutOfMemory"};
    *os << names[static_cast<int>(r)];
}

namespace {

using Bytes = std::vector<uint8_t>;
using R = ChecksumResult;

enum class Format { Bps, Ups };

struct Applied {
    ChecksumOutcome outcome;
    Bytes image;
};

// The engine on a heap image holding rom; every outcome is also the reference applier's.
Applied Apply(Format f, const Bytes& patch, const Bytes& rom) {
    RomImage img;
    EXPECT_TRUE(img.AllocateInitial());
    EXPECT_TRUE(img.GrowTo(static_cast<uint32_t>(rom.size())));
    if (!rom.empty()) memcpy(img.Data(), rom.data(), rom.size());
    const ChecksumOutcome o = f == Format::Bps ? BpsApplier::Apply(patch.data(), patch.size(), img)
                                               : UpsApplier::Apply(patch.data(), patch.size(), img);
    const ReferencePatcher::Outcome ref =
        f == Format::Bps ? ReferencePatcher::Bps(patch, rom) : ReferencePatcher::Ups(patch, rom);
    EXPECT_EQ(o.result, ref.outcome.result) << "the reference applier disagrees";
    Applied a{o, Bytes(img.Data(), img.Data() + img.Size())};
    if (o.result == R::Applied) {
        EXPECT_EQ(a.image, ref.output) << "the reference applier disagrees";
    }
    return a;
}

Bytes Seq(size_t n, uint8_t mul = 7, uint8_t add = 1) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(i * mul + add);
    return b;
}

Bytes Cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

Bytes Slice(const Bytes& b, size_t from, size_t n) { return Bytes(b.begin() + long(from), b.begin() + long(from + n)); }

const Bytes kSource = Seq(32);  // 1, 8, 15, ...

Bytes Pattern(size_t n, size_t period) {
    Bytes b;
    for (size_t i = 0; i < n; ++i) b.push_back(uint8_t(1 + i % period));
    return b;
}

}  // namespace

TEST(BpsApplier, BuildsTheTargetFromEveryAction) {
    // Each case's actions make expected from kSource (an empty source where the header says
    // 0); the footer carries both right CRCs.
    struct Case {
        const char* name;
        PatchEncoder actions;
        Bytes expected;
    } cases[] = {
        {"source read whole", PatchEncoder::Bps(32, 32).SourceRead(32), kSource},
        {"target read from an empty source", PatchEncoder::Bps(0, 3).TargetRead({9, 8, 7}), {9, 8, 7}},
        {"source read, target read over the middle, source read",
         PatchEncoder::Bps(32, 32).SourceRead(10).TargetRead({0xAA, 0xBB}).SourceRead(20),
         Cat(Cat(Slice(kSource, 0, 10), {0xAA, 0xBB}), Slice(kSource, 12, 20))},
        {"source copy forward, then backward past its own advance",
         PatchEncoder::Bps(32, 8).SourceCopy(4, 20).SourceCopy(4, -10),
         Cat(Slice(kSource, 20, 4), Slice(kSource, 14, 4))},
        {"source copy offsets count from where the last copy ended",
         PatchEncoder::Bps(32, 6).SourceCopy(2, 5).SourceCopy(2, 0).SourceCopy(2, 3),
         Cat(Cat(Slice(kSource, 5, 2), Slice(kSource, 7, 2)), Slice(kSource, 12, 2))},
        {"target copy of bytes written before, then backward",
         PatchEncoder::Bps(0, 10).TargetRead({1, 2, 3, 4, 5}).TargetCopy(3, 1).TargetCopy(2, -4),
         {1, 2, 3, 4, 5, 2, 3, 4, 1, 2}},
        {"target copy one behind is a run", PatchEncoder::Bps(0, 100).TargetRead({1}).TargetCopy(99, 0),
         Bytes(100, 1)},
        {"target copy three behind repeats a pattern", PatchEncoder::Bps(0, 103).TargetRead({1, 2, 3}).TargetCopy(100, 0),
         Pattern(103, 3)},
        {"target copy five behind, cut inside a period", PatchEncoder::Bps(0, 23).TargetRead({1, 2, 3, 4, 5}).TargetCopy(18, 0),
         Pattern(23, 5)},
        {"a run of a source copy's bytes",
         PatchEncoder::Bps(32, 12).SourceCopy(2, 30).TargetCopy(10, 0),
         {kSource[30], kSource[31], kSource[30], kSource[31], kSource[30], kSource[31], kSource[30], kSource[31],
          kSource[30], kSource[31], kSource[30], kSource[31]}},
        {"growth", PatchEncoder::Bps(32, 40).SourceRead(32).SourceCopy(8, 0), Cat(kSource, Slice(kSource, 0, 8))},
        {"shrink", PatchEncoder::Bps(32, 5).SourceRead(5), Slice(kSource, 0, 5)},
        {"metadata is skipped", PatchEncoder::Bps(32, 2, {'<', 'x', '/', '>'}).SourceRead(2), Slice(kSource, 0, 2)},
        {"empty target", PatchEncoder::Bps(32, 0), {}},
    };
    for (Case& c : cases) {
        const Bytes source = c.actions.Body()[4] == 0x80 ? Bytes{} : kSource;  // source size 0
        const Applied a =
            Apply(Format::Bps, c.actions.Finish(PatchEncoder::Crc(source), PatchEncoder::Crc(c.expected)), source);
        EXPECT_EQ(a.outcome.result, R::Applied) << c.name;
        EXPECT_EQ(a.image, c.expected) << c.name;
    }
}

namespace {

// Bytes that repeat nowhere near a 64 KiB period.
Bytes Noise(size_t n, uint32_t seed) {
    Bytes b(n);
    for (uint8_t& x : b) {
        seed = seed * 1103515245u + 12345u;
        x = uint8_t(seed >> 16);
    }
    return b;
}

// The patch with the target's CRC32 of what the reference applier makes of source.
Bytes WithTargetCrc(const Bytes& patch, const Bytes& source) {
    Bytes p = patch;
    const uint32_t c = PatchEncoder::Crc(ReferencePatcher::Bps(patch, source).output);
    for (int i = 0; i < 4; ++i) p[p.size() - 8 + i] = uint8_t(c >> (8 * i));
    PatchEncoder::FixPatchCrc(p);
    return p;
}

}  // namespace

TEST(BpsApplier, TargetsOfSeveralCrcPiecesAreCheckedWhole) {
    // The target's CRC32 is taken 64 KiB at a time behind the writes: targets over several
    // pieces, their edges inside actions of each kind and on an action's end, must come out
    // Applied with the reference's bytes (a byte missed or taken twice at an edge would be
    // WrongResult).
    constexpr uint32_t kPiece = 64 * 1024;
    const Bytes source = Noise(3 * kPiece + 99, 1);
    const uint32_t src = PatchEncoder::Crc(source);
    // Built once to learn its size, then again with that size in its header.
    auto actions = [&](PatchEncoder& e) {
        uint64_t out = 0, sourceAt = 0, targetAt = 0;
        for (uint32_t i = 0; out < 4 * kPiece; ++i) {
            const uint64_t n = 1 + (i * 7919) % 3001;
            switch (i % 4) {
            case 0:
                if (out + n <= source.size()) {
                    e.SourceRead(n);
                    break;
                }
                [[fallthrough]];  // past the source: the target's own bytes
            case 1: e.TargetRead(Noise(n, i)); break;
            case 2: {
                const uint64_t from = (i * 104729) % (source.size() - n);
                e.SourceCopy(n, int64_t(from) - int64_t(sourceAt));
                sourceAt = from + n;
                break;
            }
            default: {
                const uint64_t from = out - 1 - (i * 31) % out;
                e.TargetCopy(n, int64_t(from) - int64_t(targetAt));
                targetAt = from + n;
                break;
            }
            }
            out += n;
        }
        return out;
    };
    PatchEncoder probe = PatchEncoder::Bps(source.size(), 0);
    const uint64_t nMixed = actions(probe);
    PatchEncoder mixed = PatchEncoder::Bps(source.size(), nMixed);
    actions(mixed);
    struct Case {
        const char* name;
        Bytes patch;
        uint64_t nTarget;
    } cases[] = {
        {"actions of every kind and odd lengths", WithTargetCrc(mixed.Finish(src, 0), source), nMixed},
        {"one source read over three pieces and a part",
         WithTargetCrc(PatchEncoder::Bps(source.size(), source.size()).SourceRead(source.size()).Finish(src, 0), source),
         source.size()},
        {"pieces that end exactly on actions",
         WithTargetCrc(PatchEncoder::Bps(source.size(), 3 * kPiece)
                           .SourceRead(kPiece)
                           .TargetRead(Noise(kPiece, 5))
                           .SourceCopy(kPiece, 7)
                           .Finish(src, 0),
                       source),
         3 * kPiece},
        {"a run far longer than a piece after a small read",
         WithTargetCrc(PatchEncoder::Bps(source.size(), 5 * kPiece + 3).TargetRead({1, 2, 3}).TargetCopy(5 * kPiece, 0).Finish(src, 0),
                       source),
         5 * kPiece + 3},
    };
    for (const Case& c : cases) {
        const Applied a = Apply(Format::Bps, c.patch, source);
        EXPECT_EQ(a.outcome.result, R::Applied) << c.name;
        EXPECT_EQ(a.image.size(), c.nTarget) << c.name;
    }
}

TEST(UpsApplier, XorsTheInputPaddedWithZeros) {
    struct Case {
        const char* name;
        Bytes input, output;
    } cases[] = {
        {"same bytes: no hunk", kSource, kSource},
        {"a change inside", kSource, Cat(Cat(Slice(kSource, 0, 4), {0, 0, 0}), Slice(kSource, 7, 25))},
        {"changes at both ends", kSource, Cat(Cat({0xEE}, Slice(kSource, 1, 30)), {0xEE})},
        {"growth: the bytes past the input are the patch's", kSource, Cat(kSource, {1, 2, 0, 0, 3})},
        {"growth from nothing", {}, {4, 0, 5}},
        {"shrink: XOR bytes past the output drop out", kSource, Slice(kSource, 0, 9)},
        {"shrink to nothing", kSource, {}},
        {"shrink with a change at the output's last byte", kSource, Cat(Slice(kSource, 0, 9), {0xFF})},
    };
    for (const Case& c : cases) {
        const Bytes patch = PatchEncoder::UpsDiff(c.input, c.output);
        const Applied a = Apply(Format::Ups, patch, c.input);
        EXPECT_EQ(a.outcome.result, R::Applied) << c.name;
        EXPECT_EQ(a.image, c.output) << c.name;
    }
    // Skips that only reach the end, and a hunk of no XOR bytes, are sound too.
    const Bytes out = Cat(Slice(kSource, 0, 31), {0});
    const Bytes patch = PatchEncoder::Ups(32, 32).Hunk(0, {}).Hunk(30, {kSource[31]}).Finish(
        PatchEncoder::Crc(kSource), PatchEncoder::Crc(out));
    EXPECT_EQ(Apply(Format::Ups, patch, kSource).image, out);
}

namespace {

// A sound patch of each format on kSource, and what it makes.
struct Sound {
    Format format;
    Bytes patch;
    Bytes target;
};

Sound SoundPatch(Format f) {
    if (f == Format::Ups) {
        Bytes target = kSource;
        target[3] = 0x11;
        target[4] = 0x22;
        target[20] = 0x33;
        return {f, PatchEncoder::UpsDiff(kSource, target), target};
    }
    const Bytes target = Cat(Cat(Slice(kSource, 0, 3), {0x11, 0x22}), Slice(kSource, 5, 20));
    return {f,
            PatchEncoder::Bps(32, 25).SourceRead(3).TargetRead({0x11, 0x22}).SourceRead(20).Finish(
                PatchEncoder::Crc(kSource), PatchEncoder::Crc(target)),
            target};
}

void PutLe32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

}  // namespace

TEST(ChecksummedPatches, EachCheckFailsAloneWithItsFigures) {
    for (Format f : {Format::Bps, Format::Ups}) {
        const char* fmt = f == Format::Bps ? "BPS " : "UPS ";
        const Sound s = SoundPatch(f);
        const uint32_t srcCrc = PatchEncoder::Crc(kSource), tgtCrc = PatchEncoder::Crc(s.target);
        {
            const Applied a = Apply(f, s.patch, kSource);
            EXPECT_EQ(a.outcome.result, R::Applied) << fmt;
            EXPECT_EQ(a.image, s.target) << fmt;
        }
        {  // one body byte changed, the footer kept
            Bytes p = s.patch;
            p[p.size() - 14] ^= 0x40;
            EXPECT_EQ(Apply(f, p, kSource).outcome.result, R::PatchDamaged) << fmt;
            p = s.patch;
            p[p.size() - 1] ^= 1;  // the patch's own CRC
            EXPECT_EQ(Apply(f, p, kSource).outcome.result, R::PatchDamaged) << fmt;
        }
        {  // one ROM byte changed; one ROM byte more
            Bytes rom = kSource;
            rom[17] ^= 1;
            const ChecksumOutcome o = Apply(f, s.patch, rom).outcome;
            EXPECT_EQ(o.result, R::WrongSource) << fmt;
            EXPECT_EQ(o.expectedCrc, srcCrc) << fmt;
            EXPECT_EQ(o.expectedSize, 32u) << fmt;
            EXPECT_EQ(o.actualCrc, PatchEncoder::Crc(rom)) << fmt;
            EXPECT_EQ(o.actualSize, 32u) << fmt;
            rom = Cat(kSource, {0});
            const ChecksumOutcome longer = Apply(f, s.patch, rom).outcome;
            EXPECT_EQ(longer.result, R::WrongSource) << fmt;
            EXPECT_EQ(longer.actualCrc, PatchEncoder::Crc(rom)) << fmt;
            EXPECT_EQ(longer.actualSize, 33u) << fmt;
            EXPECT_EQ(longer.expectedSize, 32u) << fmt;
        }
        {  // the target's CRC in the footer is not the result's
            Bytes p = s.patch;
            PutLe32(p, p.size() - 8, tgtCrc ^ 0x80000000u);
            PatchEncoder::FixPatchCrc(p);
            const Applied a = Apply(f, p, kSource);
            EXPECT_EQ(a.outcome.result, R::WrongResult) << fmt;
            EXPECT_EQ(a.outcome.expectedCrc, tgtCrc ^ 0x80000000u) << fmt;
            EXPECT_EQ(a.outcome.actualCrc, tgtCrc) << fmt;
        }
        {  // a damaged patch for the wrong ROM is damaged first; a wrong ROM before bad bounds
            Bytes p = s.patch;
            p[p.size() - 14] ^= 0x40;
            EXPECT_EQ(Apply(f, p, {1, 2}).outcome.result, R::PatchDamaged) << fmt;
            p = f == Format::Bps ? PatchEncoder::Bps(32, 25).SourceRead(40).Finish(srcCrc, tgtCrc)
                                 : PatchEncoder::Ups(32, 25).Hunk(99, {1}).Finish(srcCrc, tgtCrc);
            EXPECT_EQ(Apply(f, p, {1, 2}).outcome.result, R::WrongSource) << fmt;
            EXPECT_EQ(Apply(f, p, kSource).outcome.result, R::ParseError) << fmt;
        }
    }
}

TEST(ChecksummedPatches, ARomThatIsAlreadyTheTargetIsToldApartFromAWrongOne) {
    for (Format f : {Format::Bps, Format::Ups}) {
        const char* fmt = f == Format::Bps ? "BPS " : "UPS ";
        const Sound s = SoundPatch(f);
        const uint32_t srcCrc = PatchEncoder::Crc(kSource), tgtCrc = PatchEncoder::Crc(s.target);
        {
            const Applied a = Apply(f, s.patch, s.target);
            EXPECT_EQ(a.outcome.result, R::AlreadyPatched) << fmt;
            EXPECT_EQ(a.outcome.expectedCrc, srcCrc) << fmt;
            EXPECT_EQ(a.outcome.expectedSize, 32u) << fmt;
            EXPECT_EQ(a.outcome.actualCrc, tgtCrc) << fmt;
            EXPECT_EQ(a.outcome.actualSize, uint32_t(s.target.size())) << fmt;
            EXPECT_EQ(a.image, s.target) << fmt << "left as it was";
        }
        // The target's bytes with one more, or one changed: neither file.
        EXPECT_EQ(Apply(f, s.patch, Cat(s.target, {0})).outcome.result, R::WrongSource) << fmt;
        Bytes changed = s.target;
        changed[0] ^= 1;
        EXPECT_EQ(Apply(f, s.patch, changed).outcome.result, R::WrongSource) << fmt;
        // The patch's own check comes first.
        Bytes damaged = s.patch;
        damaged[damaged.size() - 14] ^= 0x40;
        EXPECT_EQ(Apply(f, damaged, s.target).outcome.result, R::PatchDamaged) << fmt;
        // The target's CRC32 with another size than the header's target size is not the target.
        const Bytes rom = Slice(kSource, 0, 24);
        const Bytes claims = f == Format::Bps ? PatchEncoder::Bps(32, 25).SourceRead(25).Finish(srcCrc, PatchEncoder::Crc(rom))
                                              : PatchEncoder::Ups(32, 25).Finish(srcCrc, PatchEncoder::Crc(rom));
        EXPECT_EQ(Apply(f, claims, rom).outcome.result, R::WrongSource) << fmt;
        const Bytes sized = f == Format::Bps ? PatchEncoder::Bps(32, 24).SourceRead(24).Finish(srcCrc, PatchEncoder::Crc(rom))
                                             : PatchEncoder::Ups(32, 24).Finish(srcCrc, PatchEncoder::Crc(rom));
        EXPECT_EQ(Apply(f, sized, rom).outcome.result, R::AlreadyPatched) << fmt;
        // A patch whose target is its source: the source wins, and the patch applies.
        const Bytes same = f == Format::Bps ? PatchEncoder::Bps(32, 32).SourceRead(32).Finish(srcCrc, srcCrc)
                                            : PatchEncoder::UpsDiff(kSource, kSource);
        EXPECT_EQ(Apply(f, same, kSource).outcome.result, R::Applied) << fmt;
    }
}

TEST(ChecksummedPatches, MalformedPatchesAreParseErrors) {
    const uint32_t src = PatchEncoder::Crc(kSource);
    // Every footer right; the target CRC never gets looked at.
    struct Case {
        const char* name;
        Format format;
        Bytes patch;
    } cases[] = {
        {"BPS too short for magic and footer", Format::Bps, Slice(PatchEncoder::Bps(0, 0).Finish(0, 0), 0, 15)},
        {"BPS another magic", Format::Bps, PatchEncoder::WithMagic("BPS2").Number(32).Number(0).Number(0).Finish(src, 0)},
        {"BPS given to the UPS engine", Format::Ups, PatchEncoder::Bps(32, 0).Finish(src, 0)},
        {"BPS header cut by the footer", Format::Bps, PatchEncoder::WithMagic("BPS1").Number(32).Raw({0x01}).Finish(src, 0)},
        {"BPS metadata past the footer", Format::Bps, PatchEncoder::Bps(32, 0).Number(5).Finish(src, 0)},
        {"BPS source read past the source", Format::Bps, PatchEncoder::Bps(32, 40).SourceRead(40).Finish(src, 0)},
        {"BPS source read past the source after target reads", Format::Bps,
         PatchEncoder::Bps(32, 40).TargetRead(Bytes(30, 1)).SourceRead(10).Finish(src, 0)},
        {"BPS target read past the footer", Format::Bps, PatchEncoder::Bps(32, 4).Number(3 << 2 | 1).Raw({1, 2}).Finish(src, 0)},
        {"BPS source copy before the source", Format::Bps, PatchEncoder::Bps(32, 4).SourceCopy(4, -1).Finish(src, 0)},
        {"BPS source copy past the source", Format::Bps, PatchEncoder::Bps(32, 4).SourceCopy(4, 29).Finish(src, 0)},
        {"BPS source copy offset far past the source", Format::Bps,
         PatchEncoder::Bps(32, 4).SourceCopy(4, INT64_MAX).Finish(src, 0)},
        {"BPS target copy of the byte being written", Format::Bps,
         PatchEncoder::Bps(32, 4).SourceRead(2).TargetCopy(2, 2).Finish(src, 0)},
        {"BPS target copy before the target", Format::Bps,
         PatchEncoder::Bps(32, 4).SourceRead(2).TargetCopy(2, -1).Finish(src, 0)},
        {"BPS target copy first of all", Format::Bps, PatchEncoder::Bps(32, 4).TargetCopy(4, 0).Finish(src, 0)},
        {"BPS action past the target's size", Format::Bps, PatchEncoder::Bps(32, 4).SourceRead(5).Finish(src, 0)},
        {"BPS actions ending before the target is made", Format::Bps,
         PatchEncoder::Bps(32, 4).SourceRead(3).Finish(src, 0)},
        {"BPS bytes left after the target is made", Format::Bps,
         PatchEncoder::Bps(32, 4).SourceRead(4).SourceRead(1).Finish(src, 0)},
        {"BPS an offset cut by the footer", Format::Bps, PatchEncoder::Bps(32, 4).Number(3 << 2 | 2).Finish(src, 0)},
        {"UPS too short for magic and footer", Format::Ups, Slice(PatchEncoder::Ups(0, 0).Finish(0, 0), 0, 15)},
        {"UPS skip past the longer file", Format::Ups, PatchEncoder::Ups(32, 20).Hunk(33, {}).Finish(src, 0)},
        {"UPS XOR bytes past the longer file", Format::Ups, PatchEncoder::Ups(32, 20).Hunk(30, {1, 2, 3}).Finish(src, 0)},
        {"UPS a hunk after one ending past the file", Format::Ups,
         PatchEncoder::Ups(32, 32).Hunk(31, {1}).Hunk(0, {}).Finish(src, 0)},
        {"UPS XOR bytes without their zero", Format::Ups, PatchEncoder::Ups(32, 32).Number(3).Raw({1, 2}).Finish(src, 0)},
        {"UPS a skip cut by the footer", Format::Ups, PatchEncoder::Ups(32, 32).Raw({0x01}).Finish(src, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(Apply(c.format, c.patch, kSource).outcome.result, R::ParseError) << c.name;
}

TEST(ChecksummedPatches, EveryCutIsRefused) {
    // Cut as a download breaks off: the footer is gone, so the patch cannot be trusted. Cut
    // inside the body and given a right footer again: the actions or hunks end too soon.
    for (Format f : {Format::Bps, Format::Ups}) {
        const Sound s = SoundPatch(f);
        const size_t nBody = s.patch.size() - 12;
        for (size_t len = 0; len < s.patch.size(); ++len) {
            const R r = Apply(f, Slice(s.patch, 0, len), kSource).outcome.result;
            EXPECT_TRUE(r == R::ParseError || r == R::PatchDamaged) << "cut at " << len;
        }
        for (size_t len = 4; len < nBody; ++len) {
            Bytes cut = Cat(Slice(s.patch, 0, len), Slice(s.patch, nBody, 12));
            PatchEncoder::FixPatchCrc(cut);
            const R r = Apply(f, cut, kSource).outcome.result;
            // A UPS patch cut after a hunk's zero is whole, and makes another result.
            const bool bWholeHunks = f == Format::Ups && (len == 6 || s.patch[len - 1] == 0);
            EXPECT_EQ(r, bWholeHunks ? R::WrongResult : R::ParseError) << "body cut at " << len;
        }
    }
}

TEST(PatchCursor, NumbersAtTheirLimits) {
    struct Case {
        const char* name;
        Bytes spelling;
        bool ok;
        uint64_t value;
    } cases[] = {
        {"0", {0x80}, true, 0},
        {"127", {0xFF}, true, 127},
        {"128: two bytes, the second counting one more", {0x00, 0x80}, true, 128},
        {"2^32 - 1", {0x7F, 0x7E, 0x7E, 0x7E, 0x8E}, true, 0xFFFFFFFFu},
        {"2^32", {0x00, 0x7F, 0x7E, 0x7E, 0x8E}, true, 0x100000000u},
        {"2^63", {0x00, 0x7F, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0xFE}, true, uint64_t{1} << 63},
        {"2^64 - 1", {0x7F, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x80}, true, UINT64_MAX},
        {"2^64: the last byte's one", {0x00, 0x7F, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x80}, false, 0},
        {"past 2^64 by the top digit", {0x7F, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x81}, false, 0},
        {"an eleventh byte", {0x7F, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x7E, 0x00, 0x80}, false, 0},
        {"no end byte", {0x00, 0x00}, false, 0},
        {"nothing", {}, false, 0},
    };
    for (const Case& c : cases) {
        PatchCursor cur(c.spelling.data(), c.spelling.data() + c.spelling.size());
        uint64_t v = 0;
        EXPECT_EQ(cur.Number(&v), c.ok) << c.name;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.name;
            EXPECT_TRUE(cur.AtEnd()) << c.name;
            EXPECT_EQ(PatchEncoder::Ups(0, 0).Number(c.value).Body(), Cat(PatchEncoder::Ups(0, 0).Body(), c.spelling))
                << c.name << ": the encoder's spelling";
        }
    }
}

TEST(ChecksummedPatches, SizesAndOffsetsAtTheirLimits) {
    const uint32_t src = PatchEncoder::Crc(kSource);
    struct Case {
        const char* name;
        Format format;
        Bytes patch;
        R expected;
    } cases[] = {
        // A size that fits 32 bits is compared with the ROM's; one more is no ROM's size.
        {"BPS source size 2^32 - 1", Format::Bps, PatchEncoder::Bps(0xFFFFFFFFu, 0).Finish(src, 0), R::WrongSource},
        {"BPS source size 2^32", Format::Bps, PatchEncoder::Bps(0x100000000u, 0).Finish(src, 0), R::ParseError},
        {"BPS target size 2^32", Format::Bps, PatchEncoder::Bps(32, 0x100000000u).Finish(src, 0), R::ParseError},
        {"BPS metadata size 2^64 - 1", Format::Bps, PatchEncoder::WithMagic("BPS1").Number(32).Number(0).Number(UINT64_MAX).Finish(src, 0),
         R::ParseError},
        {"BPS action length 2^62", Format::Bps, PatchEncoder::Bps(32, 32).Number(UINT64_MAX - 3).Finish(src, 0),
         R::ParseError},
        {"BPS source copy back by 2^63 - 1", Format::Bps, PatchEncoder::Bps(32, 4).SourceCopy(4, -INT64_MAX).Finish(src, 0),
         R::ParseError},
        {"BPS target copy ahead by 2^63 - 1", Format::Bps,
         PatchEncoder::Bps(32, 4).SourceRead(1).TargetCopy(3, INT64_MAX).Finish(src, 0), R::ParseError},
        {"UPS input size 2^32", Format::Ups, PatchEncoder::Ups(0x100000000u, 0).Finish(src, 0), R::ParseError},
        {"UPS output size 2^32", Format::Ups, PatchEncoder::Ups(32, 0x100000000u).Finish(src, 0), R::ParseError},
        {"UPS skip 2^64 - 1 after a hunk", Format::Ups, PatchEncoder::Ups(32, 32).Hunk(1, {1}).Hunk(UINT64_MAX, {}).Finish(src, 0),
         R::ParseError},
        // A huge output that the hunks would have to fill is malformed before it is asked for.
        {"UPS output size 2^32 - 1 with a hunk past it", Format::Ups,
         PatchEncoder::Ups(32, 0xFFFFFFFFu).Hunk(0xFFFFFFFFu, {1}).Finish(src, 0), R::ParseError},
        {"BPS target size 2^32 - 1 with no actions", Format::Bps, PatchEncoder::Bps(32, 0xFFFFFFFFu).Finish(src, 0),
         R::ParseError},
    };
    for (const Case& c : cases) EXPECT_EQ(Apply(c.format, c.patch, kSource).outcome.result, c.expected) << c.name;
}

namespace {
void* SmallHeap(void* p, size_t n) { return n > 4096 ? nullptr : realloc(p, n); }
}  // namespace

TEST(ChecksummedPatches, AHeapThatIsOutIsReportedOnlyForSoundPatches) {
    // A target of 4 GiB - 1 bytes that the actions do make: the only thing wrong is the heap.
    const uint32_t src = PatchEncoder::Crc(kSource);
    const Bytes bps = PatchEncoder::Bps(32, 0xFFFFFFFFu).SourceRead(1).TargetCopy(0xFFFFFFFEu, 0).Finish(src, 0);
    const Bytes ups = PatchEncoder::Ups(32, 0xFFFFFFFFu).Hunk(0xFFFFFFFEu, {1}).Finish(src, 0);
    for (Format f : {Format::Bps, Format::Ups}) {
        RomImage img;
        ASSERT_TRUE(img.AllocateInitial());
        ASSERT_TRUE(img.GrowTo(32));
        memcpy(img.Data(), kSource.data(), 32);
        ImageHeap::ReallocFn old = ImageHeap::SetReallocForTesting(&SmallHeap);
        const Bytes& p = f == Format::Bps ? bps : ups;
        const ChecksumOutcome o =
            f == Format::Bps ? BpsApplier::Apply(p.data(), p.size(), img) : UpsApplier::Apply(p.data(), p.size(), img);
        ImageHeap::SetReallocForTesting(old);
        EXPECT_EQ(o.result, R::OutOfMemory);
        // The image is still the caller's to free, whole.
        EXPECT_EQ(img.Size(), 32u);
        EXPECT_EQ(Bytes(img.Data(), img.Data() + 32), kSource);
    }
    EXPECT_EQ(ReferencePatcher::Bps(bps, kSource, 4096).outcome.result, R::OutOfMemory);
    EXPECT_EQ(ReferencePatcher::Ups(ups, kSource, 4096).outcome.result, R::OutOfMemory);
}

namespace {
// Notes the largest block asked for, and gives none past 1 MiB.
size_t g_nLargestBlock = 0;
void* MeasuringHeap(void* p, size_t n) {
    if (n > g_nLargestBlock) g_nLargestBlock = n;
    return n > (size_t{1} << 20) ? nullptr : realloc(p, n);
}
}  // namespace

TEST(ChecksummedPatches, AMalformedPatchNeverHasTheHeapGiveTheOutputItDeclares) {
    // A few dozen bytes declaring 512 MiB, malformed after a sound start: the image is sized
    // only once every action or hunk has been found inside its bounds.
    const uint32_t src = PatchEncoder::Crc(kSource), k512M = 512u << 20;
    struct Case {
        const char* name;
        Format format;
        Bytes patch;
        R expected;
    } cases[] = {
        {"UPS XOR bytes without their zero", Format::Ups,
         PatchEncoder::Ups(32, k512M).Hunk(4, {1, 2}).Number(3).Raw({1, 2}).Finish(src, 0), R::ParseError},
        {"UPS a skip past the output", Format::Ups, PatchEncoder::Ups(32, k512M).Hunk(k512M + 1, {}).Finish(src, 0),
         R::ParseError},
        {"BPS actions ending short of the target", Format::Bps,
         PatchEncoder::Bps(32, k512M).SourceRead(32).TargetCopy(1000, 0).Finish(src, 0), R::ParseError},
        // Sound: the block is asked for, which shows that the seam sees it.
        {"UPS hunks that stop short are sound", Format::Ups, PatchEncoder::Ups(32, k512M).Hunk(4, {1}).Finish(src, 0),
         R::OutOfMemory},
    };
    for (const Case& c : cases) {
        RomImage img;
        ASSERT_TRUE(img.AllocateInitial());
        ASSERT_TRUE(img.GrowTo(32));
        memcpy(img.Data(), kSource.data(), 32);
        g_nLargestBlock = 0;
        ImageHeap::ReallocFn old = ImageHeap::SetReallocForTesting(&MeasuringHeap);
        const ChecksumOutcome o = c.format == Format::Bps ? BpsApplier::Apply(c.patch.data(), c.patch.size(), img)
                                                          : UpsApplier::Apply(c.patch.data(), c.patch.size(), img);
        ImageHeap::SetReallocForTesting(old);
        EXPECT_EQ(o.result, c.expected) << c.name;
        if (c.expected == R::ParseError)
            EXPECT_LT(g_nLargestBlock, size_t{1} << 20) << c.name;
        else
            EXPECT_EQ(g_nLargestBlock, size_t{k512M}) << c.name;
    }
}
