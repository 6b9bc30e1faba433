#include "patcher/engine/StdoutIpsLog.h"

#include <cstring>

#include "patcher/engine/CpuFeatures.h"
#include "patcher/engine/ImageHeap.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#if defined(__i386__) || defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace {

constexpr char kHead[] = "Offset 0x000000 : modifications :<";
constexpr size_t kHeadSize = sizeof kHead - 1;

bool WriteFd(int fd, const char* p, size_t n) {
    while (n > 0) {
        unsigned piece = n > (1u << 30) ? (1u << 30) : static_cast<unsigned>(n);
#ifdef _WIN32
        int w = _write(fd, p, piece);
#else
        int w = static_cast<int>(::write(fd, p, piece));
#endif
        if (w <= 0) return false;  // no standard output to speak of: the lines are dropped
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

int DescriptorOf(FILE* f) {
#ifdef _WIN32
    return _fileno(f);
#else
    return ::fileno(f);
#endif
}

// Whether the descriptor converts line ends itself; the mode is put back at once.
bool IsTextMode(FILE* f) {
#ifdef _WIN32
    int fd = _fileno(f);
    if (fd < 0) return false;
    int mode = _setmode(fd, _O_BINARY);
    if (mode == -1) return false;
    if (mode != _O_BINARY) _setmode(fd, mode);
    return mode == _O_TEXT;
#else
    (void)f;
    return false;
#endif
}

// Room a copy may write past what it reports: whole 16-byte stores.
constexpr size_t kSlack = 16;

size_t CopyPlain(char* dst, const uint8_t* src, size_t n, uint8_t stop) {
    // Four bytes at a time while none of them can be a zero or the stop byte (the test may
    // flag a word that holds neither; the bytes then go one by one).
    const uint32_t kOnes = 0x01010101u, kHighs = 0x80808080u;
    const uint32_t stops = stop * kOnes;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        uint32_t v;
        std::memcpy(&v, src + i, 4);
        const uint32_t x = v ^ stops;
        if (((v - kOnes) & ~v & kHighs) | ((x - kOnes) & ~x & kHighs)) break;
        std::memcpy(dst + i, &v, 4);
    }
    for (; i < n; ++i) {
        if (src[i] == 0 || src[i] == stop) return i;
        dst[i] = static_cast<char>(src[i]);
    }
    return n;
}

#if defined(__i386__) || defined(__x86_64__)
// Sixteen bytes per step, scanned for two bytes at once and stored as they are scanned: the
// runtime's memchr and memcpy are slow under some runtimes. The 32-bit build does not assume
// SSE2 (CpuFeatures checks it); a 32-bit caller's stack is only 4-aligned.
__attribute__((target("sse2"), force_align_arg_pointer)) size_t CopySse2(char* dst, const uint8_t* src, size_t n,
                                                                          uint8_t stop) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i other = _mm_set1_epi8(static_cast<char>(stop));
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, other)));
        if (mask) return i + static_cast<unsigned>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
    if (i == n) return n;
    // The last 16 bytes, overlapping what was checked already (n >= 16 here).
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + n - 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + n - 16), v);
    const unsigned seen = static_cast<unsigned>(i - (n - 16));
    const unsigned mask = static_cast<unsigned>(
                              _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, other)))) >>
                          seen;
    return mask ? i + static_cast<unsigned>(__builtin_ctz(mask)) : n;
}
#endif

// Copies src to dst up to its first zero byte or `stop` byte (0: zero bytes only) and answers
// how many bytes that is; dst may be written up to kSlack bytes past them.
size_t CopyText(char* dst, const uint8_t* src, size_t n, uint8_t stop) {
#if defined(__i386__) || defined(__x86_64__)
    if (n >= 16 && CpuFeatures::HasSse2()) return CopySse2(dst, src, n, stop);
#endif
    return CopyPlain(dst, src, n, stop);
}

}  // namespace

StdoutIpsLog::StdoutIpsLog(FILE* pOut, LineEnd lineEnd)
    : m_pOut(pOut),
      m_bCrLf(lineEnd == LineEnd::OfTheStream ? IsTextMode(pOut) : lineEnd == LineEnd::CrLf),
      m_pBlock(static_cast<char*>(ImageHeap::Allocate(kBlockSize))),
      m_nCapacity(kBlockSize) {
    // Without the block the lines still come out, in smaller writes.
    if (!m_pBlock) {
        m_pBlock = m_fallback;
        m_nCapacity = sizeof m_fallback;
    }
}

StdoutIpsLog::~StdoutIpsLog() {
    Flush();
    if (m_pBlock != m_fallback) ImageHeap::Free(m_pBlock);
}

// Past the stream, flushed first to keep its order; the block already holds the line ends the
// descriptor wants, so it is written in binary mode as it is.
void StdoutIpsLog::WriteThrough(const char* p, size_t n) {
    std::fflush(m_pOut);
    int fd = DescriptorOf(m_pOut);
    if (fd < 0) return;
#ifdef _WIN32
    int mode = _setmode(fd, _O_BINARY);
    if (mode == -1) return;
    WriteFd(fd, p, n);
    if (mode != _O_BINARY) _setmode(fd, mode);
#else
    WriteFd(fd, p, n);
#endif
}

void StdoutIpsLog::Reserve(size_t nBytes) {
    if (m_nCapacity - m_nUsed < nBytes) Flush();
}

void StdoutIpsLog::PutLineEnd() {
    Reserve(2);
    if (m_bCrLf) m_pBlock[m_nUsed++] = '\r';
    m_pBlock[m_nUsed++] = '\n';
}

void StdoutIpsLog::OnRecord(uint32_t nOffset, const uint8_t* pData, uint32_t nSize) {
    static const char kHex[] = "0123456789ABCDEF";
    Reserve(kHeadSize);
    char* head = m_pBlock + m_nUsed;
    std::memcpy(head, kHead, kHeadSize);
    // The offset is below 2^24: always six digits, as "%06X" gives.
    for (int i = 0; i < 6; ++i) head[14 - i] = kHex[(nOffset >> (4 * i)) & 0xF];
    m_nUsed += kHeadSize;

    // One pass finds both the zero byte that ends the text and the line feeds to widen; a
    // line longer than the block fills it piece by piece.
    const uint8_t stop = m_bCrLf ? '\n' : 0;
    for (const uint8_t *p = pData, *end = pData + nSize; p < end;) {
        Reserve(kSlack + 1);
        const size_t nRoom = m_nCapacity - m_nUsed - kSlack;
        const size_t nChunk = nRoom < static_cast<size_t>(end - p) ? nRoom : static_cast<size_t>(end - p);
        const size_t nText = CopyText(m_pBlock + m_nUsed, p, nChunk, stop);
        m_nUsed += nText;
        p += nText;
        if (nText == nChunk) continue;
        if (*p == 0) break;
        PutLineEnd();  // a line feed inside the data
        ++p;
    }
    Reserve(1);
    m_pBlock[m_nUsed++] = '>';
    PutLineEnd();
}

void StdoutIpsLog::Flush() {
    if (m_nUsed) WriteThrough(m_pBlock, m_nUsed);
    m_nUsed = 0;
}

void StdoutIpsLog::PatchNotFound(FILE* pOut, const char* pszPath, const char* pszFormat) {
    std::fprintf(pOut, "Fichier %s <%s> introuvable\n", pszFormat, pszPath);
}
