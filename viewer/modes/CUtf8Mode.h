#pragma once
// UTF-8 text: lines are found as in 8-bit text (line ends are single bytes) and cut into
// pieces of at most 2048 bytes, never inside a character; rows are decoded to UTF-16 to be
// drawn and measured, a malformed byte as U+FFFD.

#include "viewer/modes/CAsciiMode.h"

class CUtf8Mode : public CAsciiMode {
public:
    static constexpr int kMaxUnits = static_cast<int>(kMaxLineBytes);  // a byte gives at most one unit

    CUtf8Mode(CWnd* pCtrl, CFileWindow* pFile, WORD wSignature = 0, const ViewSettings* pSettings = nullptr);

    void Draw(CDC* pDC, int nFirstColumn) override;
    CString GetName() override;
    const BYTE* HitTest(UINT nLine, int x) override;
    // Finds spell the text in UTF-8 and fold ASCII and the Latin-1 letters; a copy is
    // CF_UNICODETEXT decoded as shown, the file's signature left out; columns are UTF-16 units.
    UINT CodePage() const override;
    NeedleFit MakeNeedle(const std::wstring& strText, bool bMatchCase, bool bHex, FindNeedle& needle) const override;
    UINT ClipboardFormat() const override;
    std::size_t ClipboardSize(const BYTE* pData, std::size_t nCount, LONGLONG nFirst) const override;
    void FillClipboard(void* pBlock, const BYTE* pData, std::size_t nCount, LONGLONG nFirst) const override;
    LONGLONG ColumnOf(const LINEINFO& row, UINT nBytes) override;
    // The bytes EF BB BF at p: the signature's size, else 0.
    static WORD MarkAt(const BYTE* p, DWORD nLength);
    // CAsciiMode's searches, with every row's edges moved to character boundaries.
    const BYTE* FindLineStart(const BYTE* p) override;
    const BYTE* FindNextLine(const BYTE* pStart, UINT* pnLength) override;
    const BYTE* FindLineBefore(const BYTE* pEnd, UINT* pnLength) override;
    // A well-formed sequence, or one byte shown as U+FFFD.
    UINT StepChar(const BYTE* p, const BYTE* pEnd, UINT* pch) const override;

    // Decodes nBytes from p into m_wszLine and m_wCharStart; answers the units.
    int LoadUnits(const BYTE* p, UINT nBytes);
    // Decodes the row and answers the units shown from column nColumn on: they begin at unit
    // *pnSkip (never the second of a pair), byte *pnFirstByte of the row, and their character
    // offsets are rebased to it.
    int LoadVisible(const LINEINFO& row, UINT nColumn, int* pnSkip, UINT* pnFirstByte);

    // The units LoadUnits decoded last.
    const WCHAR* Units() const { return m_wszLine; }

protected:
    WCHAR m_wszLine[kMaxUnits];
    WORD m_wCharStart[kMaxUnits];
};
