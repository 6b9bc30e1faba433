// Any bytes as a patch, applied to an image of any small size. The engine's result, the image
// it leaves and the records it logs are checked against a reference applier over a vector.
//
// Input: byte 0 = options (bits 0-1 the log: none, the stdout log with LF line ends, a checking
// log, the stdout log with CR LF line ends; the stdout log's text is compared line by line; bits 2-3
// whether the source shows what it holds; bits 4-7 how much of the rest it shows at once),
// byte 1 = the image's size before the patch in units of 64 bytes, then the patch.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include "patcher/engine/ImageHeap.h"
#include "patcher/engine/IpsApplier.h"
#include "patcher/engine/StdoutIpsLog.h"
#include "tests/fuzz/support/CappedHeap.h"

namespace {

// Shows what is left when asked to (options bit 2; bit 3: only every other time), as a heap
// copy freed at the next call, so that a use of it past its lifetime is the sanitizer's to
// report.
class BytesSource : public IpsSource {
public:
    BytesSource(const uint8_t* p, size_t n, uint8_t options) : m_p(p), m_n(n), m_options(options) {}
    size_t Read(void* dst, size_t n) override {
        m_peek.reset();
        m_nPeeked = 0;
        size_t k = n < m_n - m_pos ? n : m_n - m_pos;
        if (k) std::memcpy(dst, m_p + m_pos, k);
        m_pos += k;
        return k;
    }
    // What is left, cut at a length from the input (options bits 4-7).
    const uint8_t* PeekBuffered(size_t* pnBytes) override {
        m_peek.reset();
        m_nPeeked = 0;
        *pnBytes = 0;
        if (!(m_options & 4) || ((m_options & 8) && (m_nCalls++ & 1))) return nullptr;
        const size_t nLeft = m_n - m_pos;
        const size_t nCut = size_t{1} << (m_options >> 4);  // 1 to 32 KiB
        const size_t n = nLeft < nCut ? nLeft : nCut;
        m_peek.reset(new uint8_t[n ? n : 1]);
        if (n) std::memcpy(m_peek.get(), m_p + m_pos, n);
        *pnBytes = n;
        m_nPeeked = n;
        return m_peek.get();
    }
    void Skip(size_t n) override {
        if (n > m_nPeeked) FuzzFail("skipped past what was shown");
        m_peek.reset();
        m_nPeeked = 0;
        m_pos += n;
    }
    size_t Consumed() const { return m_pos; }

private:
    const uint8_t* m_p;
    size_t m_n;
    uint8_t m_options;
    size_t m_pos = 0;
    unsigned m_nCalls = 0;
    std::unique_ptr<uint8_t[]> m_peek;
    size_t m_nPeeked = 0;
};

struct Record {
    uint32_t nOffset;
    const uint8_t* pData;
    uint32_t nSize;
};

struct Reference {
    IpsResult result;
    size_t nConsumed;              // bytes up to the end marker and up to four after it
    std::vector<uint8_t> image;
    std::vector<Record> logged;    // the plain records, in order
};

// The format read straight from its definition; growth past the cap is the heap running out.
Reference ApplyReference(const uint8_t* p, size_t n, std::vector<uint8_t> image) {
    Reference ref{IpsResult::ParseError, 0, std::move(image), {}};
    size_t pos = 0;
    auto take = [&](size_t k, const uint8_t** pp) {
        if (n - pos < k) return false;
        *pp = p + pos;
        pos += k;
        return true;
    };
    auto grow = [&](size_t end) {
        if (end > CappedHeap::kCap) return false;
        if (end > ref.image.size()) ref.image.resize(end, 0);
        return true;
    };
    const uint8_t* f;
    if (!take(5, &f)) return ref;
    for (;;) {
        if (!take(3, &f)) return ref;
        if (f[0] == 'E' && f[1] == 'O' && f[2] == 'F') {
            // A trailer of exactly three bytes is the size to cut the image to; telling three
            // from more takes a fourth.
            const size_t nTrailer = n - pos;
            if (nTrailer == 3) {
                const size_t nCut = (size_t{p[pos]} << 16) | (size_t{p[pos + 1]} << 8) | p[pos + 2];
                if (nCut < ref.image.size()) ref.image.resize(nCut);
            }
            ref.result = IpsResult::Applied;
            ref.nConsumed = pos + (nTrailer < 4 ? nTrailer : 4);
            return ref;
        }
        const uint32_t offset = (uint32_t{f[0]} << 16) | (uint32_t{f[1]} << 8) | f[2];
        if (!take(2, &f)) return ref;
        const uint32_t size = (uint32_t{f[0]} << 8) | f[1];
        if (size == 0) {
            const uint8_t* c;
            const uint8_t* v;
            if (!take(2, &c) || !take(1, &v)) return ref;
            const uint32_t count = (uint32_t{c[0]} << 8) | c[1];
            if (!grow(size_t{offset} + count)) {
                ref.result = IpsResult::OutOfMemory;
                return ref;
            }
            if (count) std::memset(ref.image.data() + offset, *v, count);
            continue;
        }
        const uint8_t* d;
        if (!take(size, &d)) return ref;
        if (!grow(size_t{offset} + size)) {
            ref.result = IpsResult::OutOfMemory;
            return ref;
        }
        std::memcpy(ref.image.data() + offset, d, size);
        ref.logged.push_back({offset, d, size});
    }
}

class CheckingLog : public IpsLog {
public:
    explicit CheckingLog(const std::vector<Record>& expected) : m_expected(expected) {}
    void OnRecord(uint32_t nOffset, const uint8_t* pData, uint32_t nSize) override {
        if (m_nNext >= m_expected.size()) FuzzFail("a record logged that the patch does not have");
        const Record& r = m_expected[m_nNext++];
        if (nOffset != r.nOffset || nSize != r.nSize || std::memcmp(pData, r.pData, nSize) != 0)
            FuzzFail("a record logged other than the patch has it");
    }
    size_t Count() const { return m_nNext; }

private:
    const std::vector<Record>& m_expected;
    size_t m_nNext = 0;
};

// The stdout log's lines for the reference's records: the data as characters up to its first
// zero byte, each line feed in it widened to CR LF in the text form, as a text-mode stream has it.
std::string ReferenceText(const std::vector<Record>& records, bool bCrLf) {
    std::string text;
    const char* eol = bCrLf ? "\r\n" : "\n";
    for (const Record& r : records) {
        char head[40];
        std::snprintf(head, sizeof head, "Offset 0x%06X : modifications :<", r.nOffset);
        text += head;
        for (uint32_t i = 0; i < r.nSize && r.pData[i]; ++i) {
            if (bCrLf && r.pData[i] == '\n')
                text += eol;
            else
                text += static_cast<char>(r.pData[i]);
        }
        text += '>';
        text += eol;
    }
    return text;
}

// The log's output goes to a file in memory, emptied before each input and read back after.
class LogFile {
public:
    LogFile() : m_fd(memfd_create("fuzz_ips_log", 0)), m_pFile(m_fd >= 0 ? fdopen(m_fd, "wb") : nullptr) {
        if (!m_pFile) FuzzFail("the log's file in memory");
    }
    FILE* Restart() {
        if (ftruncate(m_fd, 0) != 0 || lseek(m_fd, 0, SEEK_SET) != 0) FuzzFail("emptying the log's file");
        return m_pFile;
    }
    std::string Text() const {
        const off_t n = lseek(m_fd, 0, SEEK_CUR);
        std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
        if (!text.empty() && pread(m_fd, &text[0], text.size(), 0) != static_cast<ssize_t>(text.size()))
            FuzzFail("reading the log's file");
        return text;
    }

private:
    int m_fd;
    FILE* m_pFile;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static LogFile logFile;
    if (size < 2) return 0;
    const uint8_t options = data[0];
    const uint32_t nInitial = uint32_t{data[1]} * 64;
    const uint8_t* patch = data + 2;
    const size_t nPatch = size - 2;

    CappedHeap::StartInput();
    RomImage image;
    if (!image.AllocateInitial() || !image.GrowTo(nInitial)) FuzzFail("the initial image");
    for (uint32_t i = 0; i < nInitial; ++i) image.Data()[i] = static_cast<uint8_t>(i * 7 + 1);
    const Reference ref =
        ApplyReference(patch, nPatch, std::vector<uint8_t>(image.Data(), image.Data() + nInitial));

    BytesSource src(patch, nPatch, options);
    CheckingLog checking(ref.logged);
    IpsResult r;
    const bool bStdoutLog = (options & 3) == 1 || (options & 3) == 3;
    const bool bCrLf = (options & 3) == 3;
    switch (options & 3) {
    case 1:
    case 3: {
        StdoutIpsLog log(logFile.Restart(), bCrLf ? StdoutIpsLog::LineEnd::CrLf : StdoutIpsLog::LineEnd::Lf);
        r = IpsApplier::Apply(src, image, &log);
        break;
    }
    case 2: r = IpsApplier::Apply(src, image, &checking); break;
    default: r = IpsApplier::Apply(src, image, nullptr); break;
    }
    // Whatever the result, the records before it were logged, and only they.
    if (bStdoutLog && logFile.Text() != ReferenceText(ref.logged, bCrLf)) FuzzFail("log text other than the reference's lines");

    if (r != IpsResult::Applied && r != IpsResult::ParseError && r != IpsResult::OutOfMemory)
        FuzzFail("a result outside the three");
    if (r != IpsResult::Applied && image.Size() < nInitial) FuzzFail("the image shrank");
    if (r == IpsResult::OutOfMemory && !CappedHeap::Hit()) FuzzFail("out of memory with the heap not out");
    if (r != ref.result) FuzzFail("a result other than the reference's");
    if (r == IpsResult::Applied) {
        if (src.Consumed() != ref.nConsumed) FuzzFail("other than four bytes at most read after the end marker");
        if (image.Size() != ref.image.size()) FuzzFail("an image size other than the reference's");
        if (image.Size() && std::memcmp(image.Data(), ref.image.data(), image.Size()) != 0)
            FuzzFail("image bytes other than the reference's");
        if ((options & 3) == 2 && checking.Count() != ref.logged.size()) FuzzFail("a record not logged");
    }
    return 0;
}
