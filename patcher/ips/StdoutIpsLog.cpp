#include "patcher/ips/StdoutIpsLog.h"

#include <cstring>

#include "patcher/ips/ImageHeap.h"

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

size_t ScanPlain(const uint8_t* p, size_t n, uint8_t stop) {
    for (size_t i = 0; i < n; ++i)
        if (p[i] == 0 || p[i] == stop) return i;
    return n;
}

#if defined(__i386__) || defined(__x86_64__)
// Sixteen bytes per step: the runtime's memchr is many times slower under some runtimes, and
// a record is scanned for two bytes at once. The 32-bit build does not assume SSE2, so it is
// asked for here and checked at run time; the stack of a 32-bit caller is only 4-aligned.
__attribute__((target("sse2"), force_align_arg_pointer)) size_t ScanSse2(const uint8_t* p, size_t n, uint8_t stop) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i other = _mm_set1_epi8(static_cast<char>(stop));
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, other)));
        if (mask) return i + static_cast<unsigned>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
    return i + ScanPlain(p + i, n - i, stop);
}

bool HasSse2() {
#if defined(__x86_64__)
    return true;
#else
    static const bool s_bSse2 = __builtin_cpu_supports("sse2");
    return s_bSse2;
#endif
}
#endif

// Bytes before the first zero byte or the first `stop` byte (0: zero bytes only).
size_t Scan(const uint8_t* p, size_t n, uint8_t stop) {
#if defined(__i386__) || defined(__x86_64__)
    if (HasSse2()) return ScanSse2(p, n, stop);
#endif
    return ScanPlain(p, n, stop);
}

}  // namespace

StdoutIpsLog::StdoutIpsLog(FILE* pOut)
    : m_pOut(pOut),
      m_bCrLf(IsTextMode(pOut)),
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

    // One scan finds both the zero byte that ends the text and the line feeds to widen.
    const uint8_t stop = m_bCrLf ? '\n' : 0;
    for (const uint8_t *p = pData, *end = pData + nSize; p < end;) {
        const size_t nRun = Scan(p, static_cast<size_t>(end - p), stop);
        for (size_t done = 0; done < nRun;) {
            if (m_nUsed == m_nCapacity) Flush();
            size_t n = m_nCapacity - m_nUsed;
            if (n > nRun - done) n = nRun - done;
            std::memcpy(m_pBlock + m_nUsed, p + done, n);
            m_nUsed += n;
            done += n;
        }
        p += nRun;
        if (p == end || *p == 0) break;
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

void StdoutIpsLog::PatchNotFound(FILE* pOut, const char* pszPath) {
    std::fprintf(pOut, "Fichier IPS <%s> introuvable\n", pszPath);
}
