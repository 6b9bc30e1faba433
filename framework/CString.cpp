#include "framework/CString.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

struct EmptyBlock {
    long nRefs;
    int nLength;
    int nCapacity;
    char chars[1];
};
EmptyBlock g_empty = {-1, 0, 0, {0}};

char* EmptyChars() { return g_empty.chars; }

bool IsLeadByte(unsigned char b) {
#ifdef _WIN32
    return b >= 0x80 && IsDBCSLeadByte(b);
#else
    (void)b;
    return false;
#endif
}

unsigned char UpperByte(unsigned char b) {
#ifdef _WIN32
    if (b < 0x80) return (b >= 'a' && b <= 'z') ? b - 32 : b;
    char c = static_cast<char>(b);
    CharUpperBuffA(&c, 1);
    return static_cast<unsigned char>(c);
#else
    return (b >= 'a' && b <= 'z') ? b - 32 : b;
#endif
}

unsigned char LowerByte(unsigned char b) {
#ifdef _WIN32
    if (b < 0x80) return (b >= 'A' && b <= 'Z') ? b + 32 : b;
    char c = static_cast<char>(b);
    CharLowerBuffA(&c, 1);
    return static_cast<unsigned char>(c);
#else
    return (b >= 'A' && b <= 'Z') ? b + 32 : b;
#endif
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int SafeLength(const char* psz) {
    if (!psz) return 0;
    size_t n = strlen(psz);
    if (n > static_cast<size_t>(INT_MAX / 2)) throw std::length_error("CString");
    return static_cast<int>(n);
}

} // namespace

// Layout check: the empty block must look like a Data header followed by its characters.
static_assert(sizeof(long) + 2 * sizeof(int) == offsetof(EmptyBlock, chars), "CString empty block layout");

CString::Data* CString::Allocate(int nCapacity) {
    if (nCapacity < 0 || nCapacity > INT_MAX / 2) throw std::length_error("CString");
    void* p = ::operator new(sizeof(Data) + static_cast<size_t>(nCapacity) + 1);
    Data* d = static_cast<Data*>(p);
    d->nRefs = 1;
    d->nLength = 0;
    d->nCapacity = nCapacity;
    d->chars()[0] = 0;
    return d;
}

void CString::Release(Data* p) noexcept {
    if (static_cast<void*>(p) == static_cast<void*>(&g_empty) || p->nRefs < 0) return;
    if (--p->nRefs == 0) ::operator delete(p);
}

CString::CString() noexcept : m_pchData(EmptyChars()) {}

CString::CString(const CString& other) noexcept : m_pchData(other.m_pchData) {
    if (Header()->nRefs >= 0) ++Header()->nRefs;
}

CString::CString(CString&& other) noexcept : m_pchData(other.m_pchData) {
    other.m_pchData = EmptyChars();
}

CString::CString(const char* psz) : m_pchData(EmptyChars()) { AssignCopy(psz, SafeLength(psz)); }

CString::CString(const char* pch, int nLength) : m_pchData(EmptyChars()) {
    if (pch && nLength > 0) AssignCopy(pch, nLength);
}

CString::CString(char ch, int nRepeat) : m_pchData(EmptyChars()) {
    if (nRepeat <= 0) return;
    Data* d = Allocate(nRepeat);
    memset(d->chars(), ch, static_cast<size_t>(nRepeat));
    d->chars()[nRepeat] = 0;
    d->nLength = nRepeat;
    m_pchData = d->chars();
}

CString::~CString() { Release(Header()); }

CString& CString::operator=(const CString& other) noexcept {
    if (m_pchData != other.m_pchData) {
        Data* old = Header();
        m_pchData = other.m_pchData;
        if (Header()->nRefs >= 0) ++Header()->nRefs;
        Release(old);
    }
    return *this;
}

CString& CString::operator=(CString&& other) noexcept {
    if (this != &other) {
        Release(Header());
        m_pchData = other.m_pchData;
        other.m_pchData = EmptyChars();
    }
    return *this;
}

CString& CString::operator=(const char* psz) {
    AssignCopy(psz, SafeLength(psz));
    return *this;
}

CString& CString::operator=(char ch) {
    AssignCopy(&ch, 1);
    return *this;
}

void CString::Empty() noexcept {
    Release(Header());
    m_pchData = EmptyChars();
}

void CString::AssignCopy(const char* pch, int nLength) {
    if (nLength <= 0) {
        Empty();
        return;
    }
    // pch may point into our own buffer: copy before releasing it.
    Data* d = Allocate(nLength);
    memcpy(d->chars(), pch, static_cast<size_t>(nLength));
    d->chars()[nLength] = 0;
    d->nLength = nLength;
    Release(Header());
    m_pchData = d->chars();
}

void CString::MakeUnique(int nCapacity) {
    Data* h = Header();
    if (h->nRefs == 1 && h->nCapacity >= nCapacity) return;
    int keep = h->nLength < nCapacity ? h->nLength : nCapacity;
    Data* d = Allocate(nCapacity);
    memcpy(d->chars(), h->chars(), static_cast<size_t>(keep));
    d->chars()[keep] = 0;
    d->nLength = keep;
    Release(h);
    m_pchData = d->chars();
}

void CString::SetLength(int nLength) noexcept {
    Header()->nLength = nLength;
    m_pchData[nLength] = 0;
}

void CString::Append(const char* pch, int nLength) {
    if (nLength <= 0) return;
    int oldLen = GetLength();
    if (nLength > INT_MAX / 2 - oldLen) throw std::length_error("CString");
    int need = oldLen + nLength;
    Data* h = Header();
    if (h->nRefs != 1 || h->nCapacity < need) {
        // Geometric growth keeps repeated appends linear.
        int cap = need;
        if (h->nRefs == 1 && cap < oldLen + oldLen / 2) cap = oldLen + oldLen / 2;
        Data* d = Allocate(cap);
        memcpy(d->chars(), h->chars(), static_cast<size_t>(oldLen));
        memcpy(d->chars() + oldLen, pch, static_cast<size_t>(nLength));
        d->nLength = need;
        d->chars()[need] = 0;
        Release(h);
        m_pchData = d->chars();
        return;
    }
    memmove(m_pchData + oldLen, pch, static_cast<size_t>(nLength));
    SetLength(need);
}

char CString::GetAt(int nIndex) const {
    if (nIndex < 0 || nIndex >= GetLength()) throw std::out_of_range("CString::GetAt");
    return m_pchData[nIndex];
}

void CString::SetAt(int nIndex, char ch) {
    if (nIndex < 0 || nIndex >= GetLength()) throw std::out_of_range("CString::SetAt");
    MakeUnique(GetLength());
    m_pchData[nIndex] = ch;
}

CString& CString::operator+=(const CString& s) {
    if (IsEmpty()) return *this = s;
    CString keep(s);  // s may be *this
    Append(keep.m_pchData, keep.GetLength());
    return *this;
}

CString& CString::operator+=(const char* psz) {
    Append(psz, SafeLength(psz));
    return *this;
}

CString& CString::operator+=(char ch) {
    Append(&ch, 1);
    return *this;
}

CString operator+(const CString& a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, const char* b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const char* a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, char b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(char a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

int CString::Compare(const char* psz) const noexcept { return strcmp(m_pchData, psz ? psz : ""); }

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength() - nFirst); }

CString CString::Mid(int nFirst, int nCount) const {
    if (nFirst < 0) nFirst = 0;
    if (nCount < 0) nCount = 0;
    if (nFirst > GetLength()) nFirst = GetLength();
    if (nCount > GetLength() - nFirst) nCount = GetLength() - nFirst;
    if (nFirst == 0 && nCount == GetLength()) return *this;
    return CString(m_pchData + nFirst, nCount);
}

CString CString::Left(int nCount) const { return Mid(0, nCount); }

CString CString::Right(int nCount) const {
    if (nCount < 0) nCount = 0;
    if (nCount > GetLength()) nCount = GetLength();
    return Mid(GetLength() - nCount, nCount);
}

int CString::CharLengthAt(int nIndex) const noexcept {
    unsigned char b = static_cast<unsigned char>(m_pchData[nIndex]);
    return (IsLeadByte(b) && nIndex + 1 < GetLength()) ? 2 : 1;
}

void CString::MakeUpper() {
    MakeUnique(GetLength());
    for (int i = 0; i < GetLength();) {
        int n = CharLengthAt(i);
        if (n == 1) m_pchData[i] = static_cast<char>(UpperByte(static_cast<unsigned char>(m_pchData[i])));
        i += n;
    }
}

void CString::MakeLower() {
    MakeUnique(GetLength());
    for (int i = 0; i < GetLength();) {
        int n = CharLengthAt(i);
        if (n == 1) m_pchData[i] = static_cast<char>(LowerByte(static_cast<unsigned char>(m_pchData[i])));
        i += n;
    }
}

int CString::Find(char ch, int nStart) const noexcept {
    if (nStart < 0) nStart = 0;
    for (int i = 0; i < GetLength(); i += CharLengthAt(i))
        if (i >= nStart && m_pchData[i] == ch) return i;
    return -1;
}

int CString::Find(const char* pszSub, int nStart) const noexcept {
    int n = pszSub ? static_cast<int>(strlen(pszSub)) : 0;
    if (nStart < 0) nStart = 0;
    if (n == 0) return nStart <= GetLength() ? nStart : -1;
    for (int i = 0; i + n <= GetLength(); i += CharLengthAt(i))
        if (i >= nStart && memcmp(m_pchData + i, pszSub, static_cast<size_t>(n)) == 0) return i;
    return -1;
}

int CString::ReverseFind(char ch) const noexcept {
    int found = -1;
    for (int i = 0; i < GetLength(); i += CharLengthAt(i))
        if (m_pchData[i] == ch) found = i;
    return found;
}

int CString::Replace(char chOld, char chNew) {
    int count = 0;
    for (int i = 0; i < GetLength(); i += CharLengthAt(i)) {
        if (m_pchData[i] == chOld) {
            if (count++ == 0) MakeUnique(GetLength());
            m_pchData[i] = chNew;
        }
    }
    return count;
}

int CString::Replace(const char* pszOld, const char* pszNew) {
    int nOld = pszOld ? static_cast<int>(strlen(pszOld)) : 0;
    if (nOld == 0) return 0;
    int nNew = pszNew ? static_cast<int>(strlen(pszNew)) : 0;
    CString result;
    int count = 0, copied = 0;
    for (int i = 0; i + nOld <= GetLength();) {
        if (memcmp(m_pchData + i, pszOld, static_cast<size_t>(nOld)) == 0) {
            result.Append(m_pchData + copied, i - copied);
            result.Append(pszNew, nNew);
            i += nOld;
            copied = i;
            ++count;
        } else {
            i += CharLengthAt(i);
        }
    }
    if (count == 0) return 0;
    result.Append(m_pchData + copied, GetLength() - copied);
    *this = std::move(result);
    return count;
}

int CString::Remove(char ch) {
    int count = 0;
    CString result;
    for (int i = 0; i < GetLength();) {
        int n = CharLengthAt(i);
        if (n == 1 && m_pchData[i] == ch) ++count;
        else result.Append(m_pchData + i, n);
        i += n;
    }
    if (count) *this = std::move(result);
    return count;
}

void CString::TrimRight() {
    int n = GetLength();
    while (n > 0 && IsSpace(m_pchData[n - 1])) --n;
    if (n != GetLength()) {
        MakeUnique(GetLength());
        SetLength(n);
    }
}

void CString::TrimRight(char ch) {
    int n = GetLength();
    while (n > 0 && m_pchData[n - 1] == ch) --n;
    if (n != GetLength()) {
        MakeUnique(GetLength());
        SetLength(n);
    }
}

void CString::TrimLeft() {
    int n = 0;
    while (n < GetLength() && IsSpace(m_pchData[n])) ++n;
    if (n) *this = Mid(n);
}

void CString::TrimLeft(char ch) {
    int n = 0;
    while (n < GetLength() && m_pchData[n] == ch) ++n;
    if (n) *this = Mid(n);
}

void CString::Format(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::FormatV(const char* pszFormat, va_list args) {
    va_list probe;
    va_copy(probe, args);
    int n = vsnprintf(nullptr, 0, pszFormat, probe);
    va_end(probe);
    if (n < 0) throw std::runtime_error("CString::Format");
    Data* d = Allocate(n);
    vsnprintf(d->chars(), static_cast<size_t>(n) + 1, pszFormat, args);
    d->nLength = n;
    Release(Header());
    m_pchData = d->chars();
}

char* CString::GetBuffer(int nMinLength) {
    if (nMinLength < GetLength()) nMinLength = GetLength();
    MakeUnique(nMinLength);
    return m_pchData;
}

char* CString::GetBufferSetLength(int nLength) {
    GetBuffer(nLength);
    SetLength(nLength);
    return m_pchData;
}

void CString::ReleaseBuffer(int nNewLength) {
    Data* h = Header();
    if (h->nRefs < 0) return;  // never handed out
    if (nNewLength < 0) {
        // Scan only within the buffer: a caller that wrote no terminator gets it cut at capacity.
        const void* z = memchr(m_pchData, 0, static_cast<size_t>(h->nCapacity) + 1);
        nNewLength = z ? static_cast<int>(static_cast<const char*>(z) - m_pchData) : h->nCapacity;
    }
    if (nNewLength > h->nCapacity) nNewLength = h->nCapacity;
    SetLength(nNewLength);
}

bool operator==(const CString& a, const CString& b) noexcept {
    return a.GetLength() == b.GetLength() && memcmp(a.c_str(), b.c_str(), static_cast<size_t>(a.GetLength())) == 0;
}
bool operator==(const CString& a, const char* b) noexcept { return a.Compare(b) == 0; }
bool operator==(const char* a, const CString& b) noexcept { return b.Compare(a) == 0; }
bool operator!=(const CString& a, const CString& b) noexcept { return !(a == b); }
bool operator!=(const CString& a, const char* b) noexcept { return !(a == b); }
bool operator!=(const char* a, const CString& b) noexcept { return !(a == b); }
bool operator<(const CString& a, const CString& b) noexcept { return a.Compare(b) < 0; }
bool operator<(const CString& a, const char* b) noexcept { return a.Compare(b) < 0; }
bool operator>(const CString& a, const CString& b) noexcept { return a.Compare(b) > 0; }
bool operator<=(const CString& a, const CString& b) noexcept { return a.Compare(b) <= 0; }
bool operator>=(const CString& a, const CString& b) noexcept { return a.Compare(b) >= 0; }
