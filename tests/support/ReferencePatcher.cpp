#include "tests/support/ReferencePatcher.h"

#include <zlib.h>

#include <cstring>
#include <map>

namespace {

using Bytes = ReferencePatcher::Bytes;
using Outcome = ReferencePatcher::Outcome;

uint32_t Crc(const uint8_t* p, size_t n) { return static_cast<uint32_t>(crc32_z(0, p, n)); }

uint32_t Le32(const Bytes& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | b[at + i];
    return v;
}

Outcome Only(ChecksumResult r) { return {{r, 0, 0, 0, 0}, {}}; }

// The patch between its magic and its footer, read front to back.
struct Reader {
    const Bytes& b;
    size_t pos;
    size_t end;

    bool Byte(uint8_t* x) {
        if (pos >= end) return false;
        *x = b[pos++];
        return true;
    }
    // Low seven bits first; a set top bit ends the number; each further byte adds one more
    // of its weight, so no number has two spellings.
    bool Number(uint64_t* out) {
        uint64_t data = 0, weight = 1;
        for (;;) {
            uint8_t x;
            if (!Byte(&x)) return false;
            uint64_t part;
            if (__builtin_mul_overflow(uint64_t(x & 0x7F), weight, &part) ||
                __builtin_add_overflow(data, part, &data))
                return false;
            if (x & 0x80) break;
            if (__builtin_mul_overflow(weight, uint64_t(128), &weight) || __builtin_add_overflow(data, weight, &data))
                return false;
        }
        *out = data;
        return true;
    }
};

// Length, magic and the patch's own CRC32; the reader is set on the body.
bool Frame(const Bytes& patch, const char* magic, Outcome* fail, Reader* r) {
    if (patch.size() < 16 || std::memcmp(patch.data(), magic, 4) != 0) {
        *fail = Only(ChecksumResult::ParseError);
        return false;
    }
    if (Crc(patch.data(), patch.size() - 4) != Le32(patch, patch.size() - 4)) {
        *fail = Only(ChecksumResult::PatchDamaged);
        return false;
    }
    r->pos = 4;
    r->end = patch.size() - 12;
    return true;
}

// Not the source: the target itself (its size and CRC32) is told apart from any other file.
bool WrongSource(const Bytes& patch, const Bytes& source, uint64_t size, uint64_t targetSize, Outcome* fail) {
    const uint32_t want = Le32(patch, patch.size() - 12), have = Crc(source.data(), source.size());
    if (source.size() == size && have == want) return false;
    const bool target = source.size() == targetSize && have == Le32(patch, patch.size() - 8);
    *fail = {{target ? ChecksumResult::AlreadyPatched : ChecksumResult::WrongSource, want, uint32_t(size), have,
              uint32_t(source.size())},
             {}};
    return true;
}

Outcome Finished(const Bytes& patch, Bytes output) {
    const uint32_t want = Le32(patch, patch.size() - 8), have = Crc(output.data(), output.size());
    return {{have == want ? ChecksumResult::Applied : ChecksumResult::WrongResult, want, 0, have, 0}, std::move(output)};
}

}  // namespace

bool ReferencePatcher::Number(const Bytes& bytes, size_t* pPos, size_t nEnd, uint64_t* pValue) {
    Reader r{bytes, *pPos, nEnd};
    if (!r.Number(pValue)) return false;
    *pPos = r.pos;
    return true;
}

Outcome ReferencePatcher::Bps(const Bytes& patch, const Bytes& source, uint64_t nHeapCap) {
    Outcome fail;
    Reader r{patch, 0, 0};
    if (!Frame(patch, "BPS1", &fail, &r)) return fail;
    uint64_t sourceSize, targetSize, metaSize;
    if (!r.Number(&sourceSize) || !r.Number(&targetSize) || !r.Number(&metaSize) || sourceSize > 0xFFFFFFFFu ||
        targetSize > 0xFFFFFFFFu || metaSize > r.end - r.pos)
        return Only(ChecksumResult::ParseError);
    r.pos += metaSize;
    if (WrongSource(patch, source, sourceSize, targetSize, &fail)) return fail;

    // A target the heap cannot give is only walked, for the bounds.
    const bool write = targetSize <= nHeapCap;
    Bytes target;
    uint64_t out = 0;
    int64_t sourceRel = 0, targetRel = 0;
    while (out < targetSize) {
        uint64_t command;
        if (!r.Number(&command)) return Only(ChecksumResult::ParseError);
        const uint64_t length = (command >> 2) + 1;
        if (length > targetSize - out) return Only(ChecksumResult::ParseError);
        const unsigned action = command & 3;
        if (action == 0) {  // SourceRead: the source's bytes at the output's place
            if (out + length > source.size()) return Only(ChecksumResult::ParseError);
            if (write)
                for (uint64_t i = 0; i < length; ++i) target.push_back(source[out + i]);
        } else if (action == 1) {  // TargetRead: the patch's bytes
            if (length > r.end - r.pos) return Only(ChecksumResult::ParseError);
            if (write)
                for (uint64_t i = 0; i < length; ++i) target.push_back(patch[r.pos + i]);
            r.pos += length;
        } else {  // SourceCopy, TargetCopy: from a place moved by a signed offset
            uint64_t data;
            if (!r.Number(&data)) return Only(ChecksumResult::ParseError);
            const int64_t magnitude = int64_t(data >> 1);
            int64_t& rel = action == 2 ? sourceRel : targetRel;
            if (__builtin_add_overflow(rel, (data & 1) ? -magnitude : magnitude, &rel) || rel < 0)
                return Only(ChecksumResult::ParseError);
            if (action == 2) {
                if (uint64_t(rel) + length > source.size()) return Only(ChecksumResult::ParseError);
                if (write)
                    for (uint64_t i = 0; i < length; ++i) target.push_back(source[rel + i]);
            } else {
                if (uint64_t(rel) >= out) return Only(ChecksumResult::ParseError);
                if (write)
                    for (uint64_t i = 0; i < length; ++i) target.push_back(target[rel + i]);
            }
            rel += int64_t(length);
        }
        out += length;
    }
    if (r.pos != r.end) return Only(ChecksumResult::ParseError);
    if (!write) return Only(ChecksumResult::OutOfMemory);
    return Finished(patch, std::move(target));
}

Outcome ReferencePatcher::Ups(const Bytes& patch, const Bytes& input, uint64_t nHeapCap) {
    Outcome fail;
    Reader r{patch, 0, 0};
    if (!Frame(patch, "UPS1", &fail, &r)) return fail;
    uint64_t inputSize, outputSize;
    if (!r.Number(&inputSize) || !r.Number(&outputSize) || inputSize > 0xFFFFFFFFu || outputSize > 0xFFFFFFFFu)
        return Only(ChecksumResult::ParseError);
    if (WrongSource(patch, input, inputSize, outputSize, &fail)) return fail;

    // Both files padded with zeros to the longer one's size; each hunk's zero ends its XOR
    // bytes and stands for one unchanged byte, which may be the one just past that size.
    const uint64_t span = inputSize > outputSize ? inputSize : outputSize;
    // The changes are kept by place and laid on the output at the end, so that a huge
    // output costs nothing until the patch has proved sound.
    std::map<uint64_t, uint8_t> changes;
    uint64_t at = 0;
    while (r.pos < r.end) {
        uint64_t skip;
        if (!r.Number(&skip) || __builtin_add_overflow(at, skip, &at) || at > span)
            return Only(ChecksumResult::ParseError);
        for (;;) {
            uint8_t x;
            if (!r.Byte(&x)) return Only(ChecksumResult::ParseError);
            if (x == 0) {
                ++at;
                break;
            }
            if (at >= span) return Only(ChecksumResult::ParseError);
            changes[at] ^= x;
            ++at;
        }
    }
    if (outputSize > nHeapCap) return Only(ChecksumResult::OutOfMemory);
    Bytes work = input;
    work.resize(outputSize, 0);
    for (const auto& c : changes)
        if (c.first < outputSize) work[c.first] ^= c.second;
    return Finished(patch, std::move(work));
}
