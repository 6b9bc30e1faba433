#include "patcher/ips/StdoutIpsLog.h"

#include <cstring>
#include <new>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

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

}  // namespace

// Past the stream: an unbuffered stream (a console, the null device) writes the tail of every
// piece one character at a time, and the runtime's text mode converts line ends slowly. The
// stream is flushed first to keep its order; a text-mode descriptor gets its CR LF here, the
// bytes it would have written itself.
void StdoutIpsLog::WriteThrough(const char* p, size_t n) {
    std::fflush(m_pOut);
#ifdef _WIN32
    int fd = _fileno(m_pOut);
    if (fd < 0) return;
    int mode = _setmode(fd, _O_BINARY);
    if (mode == -1) return;
    if (mode != _O_TEXT || !m_convert) {
        if (mode != _O_BINARY) _setmode(fd, mode);  // wide text modes: the runtime's own way
        WriteFd(fd, p, n);
        return;
    }
    bool ok = true;
    while (n > 0 && ok) {
        size_t take = n < kBlockSize ? n : kBlockSize;
        char* out = m_convert.get();
        for (const char *q = p, *end = p + take; q < end;) {
            const char* lf = static_cast<const char*>(std::memchr(q, '\n', static_cast<size_t>(end - q)));
            const char* runEnd = lf ? lf : end;
            std::memcpy(out, q, static_cast<size_t>(runEnd - q));
            out += runEnd - q;
            if (!lf) break;
            *out++ = '\r';
            *out++ = '\n';
            q = lf + 1;
        }
        ok = WriteFd(fd, m_convert.get(), static_cast<size_t>(out - m_convert.get()));
        p += take;
        n -= take;
    }
    _setmode(fd, mode);
#else
    int fd = ::fileno(m_pOut);
    if (fd >= 0) WriteFd(fd, p, n);
#endif
}

StdoutIpsLog::StdoutIpsLog(FILE* pOut)
    : m_pOut(pOut), m_block(new (std::nothrow) char[kBlockSize]), m_convert(new (std::nothrow) char[2 * kBlockSize]) {}

StdoutIpsLog::~StdoutIpsLog() { Flush(); }

void StdoutIpsLog::Put(const void* p, size_t n) {
    if (!m_block) {
        WriteThrough(static_cast<const char*>(p), n);
        return;
    }
    if (m_nUsed + n > kBlockSize) {
        WriteThrough(m_block.get(), m_nUsed);
        m_nUsed = 0;
        if (n > kBlockSize) {
            WriteThrough(static_cast<const char*>(p), n);
            return;
        }
    }
    std::memcpy(m_block.get() + m_nUsed, p, n);
    m_nUsed += n;
}

void StdoutIpsLog::OnRecord(uint32_t nOffset, const uint8_t* pData, uint32_t nSize) {
    static const char kHex[] = "0123456789ABCDEF";
    // The offset is below 2^24: always six digits, as "%06X" gives.
    char head[] = "Offset 0x000000 : modifications :<";
    for (int i = 0; i < 6; ++i) head[14 - i] = kHex[(nOffset >> (4 * i)) & 0xF];
    const void* zero = std::memchr(pData, 0, nSize);
    size_t n = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - pData) : nSize;
    Put(head, sizeof head - 1);
    Put(pData, n);
    Put(">\n", 2);
}

void StdoutIpsLog::Flush() {
    if (m_nUsed) WriteThrough(m_block.get(), m_nUsed);
    m_nUsed = 0;
}

void StdoutIpsLog::PatchNotFound(FILE* pOut, const char* pszPath) {
    std::fprintf(pOut, "Fichier IPS <%s> introuvable\n", pszPath);
}
