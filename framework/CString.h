#pragma once
// Reference-counted 8-bit string in the system's ANSI code page.
// Copies share one buffer until one of them is written to.

#include <cstdarg>
#include <cstddef>

class CString {
public:
    CString() noexcept;
    CString(const CString& other) noexcept;
    CString(CString&& other) noexcept;
    CString(const char* psz);
    CString(const char* pch, int nLength);
    explicit CString(char ch, int nRepeat = 1);
    ~CString();

    CString& operator=(const CString& other) noexcept;
    CString& operator=(CString&& other) noexcept;
    CString& operator=(const char* psz);
    CString& operator=(char ch);

    int GetLength() const noexcept { return Header()->nLength; }
    bool IsEmpty() const noexcept { return GetLength() == 0; }
    void Empty() noexcept;

    char GetAt(int nIndex) const;
    char operator[](int nIndex) const { return GetAt(nIndex); }
    void SetAt(int nIndex, char ch);
    operator const char*() const noexcept { return m_pchData; }
    const char* c_str() const noexcept { return m_pchData; }

    CString& operator+=(const CString& s);
    CString& operator+=(const char* psz);
    CString& operator+=(char ch);

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char* b);
    friend CString operator+(const char* a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

    // Byte-wise ordering, as strcmp.
    int Compare(const char* psz) const noexcept;

    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;

    // Upper/lower case in the ANSI code page; a double-byte character is left whole.
    void MakeUpper();
    void MakeLower();

    // Searches step over whole characters, so a trail byte never starts a match.
    int Find(char ch, int nStart = 0) const noexcept;
    int Find(const char* pszSub, int nStart = 0) const noexcept;
    int ReverseFind(char ch) const noexcept;
    int Replace(char chOld, char chNew);
    int Replace(const char* pszOld, const char* pszNew);
    int Remove(char ch);

    // White space is blank, tab, LF, VT, FF and CR.
    void TrimRight();
    void TrimRight(char ch);
    void TrimLeft();
    void TrimLeft(char ch);
    void Trim() { TrimRight(); TrimLeft(); }

    void Format(const char* pszFormat, ...);
    void FormatV(const char* pszFormat, va_list args);

    // Writable buffer of at least nMinLength characters plus a terminator; the string's
    // length is undefined until ReleaseBuffer (-1 means: up to the first zero byte).
    char* GetBuffer(int nMinLength);
    char* GetBufferSetLength(int nLength);
    void ReleaseBuffer(int nNewLength = -1);

    // Length of the character that starts at byte nIndex: 2 for a double-byte lead byte
    // followed by a trail byte, else 1.
    int CharLengthAt(int nIndex) const noexcept;

private:
    struct Data {
        long nRefs;       // -1: the shared empty block, never freed
        int nLength;
        int nCapacity;    // characters, terminator not counted
        char* chars() { return reinterpret_cast<char*>(this + 1); }
    };

    Data* Header() const noexcept { return reinterpret_cast<Data*>(m_pchData) - 1; }
    static Data* Allocate(int nCapacity);
    static void Release(Data* p) noexcept;
    void AssignCopy(const char* pch, int nLength);
    void Append(const char* pch, int nLength);
    void MakeUnique(int nCapacity);
    void SetLength(int nLength) noexcept;

    char* m_pchData;
};

bool operator==(const CString& a, const CString& b) noexcept;
bool operator==(const CString& a, const char* b) noexcept;
bool operator==(const char* a, const CString& b) noexcept;
bool operator!=(const CString& a, const CString& b) noexcept;
bool operator!=(const CString& a, const char* b) noexcept;
bool operator!=(const char* a, const CString& b) noexcept;
bool operator<(const CString& a, const CString& b) noexcept;
bool operator<(const CString& a, const char* b) noexcept;
bool operator>(const CString& a, const CString& b) noexcept;
bool operator<=(const CString& a, const CString& b) noexcept;
bool operator>=(const CString& a, const CString& b) noexcept;
