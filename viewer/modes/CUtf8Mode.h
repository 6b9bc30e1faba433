#pragma once
// UTF-8 text: lines are found as in 8-bit text (line ends are single bytes) and cut into
// pieces of at most 2048 bytes, never inside a character; rows are decoded to UTF-16 to be
// drawn and measured, a malformed byte as U+FFFD.

#include "viewer/modes/CDecodedTextMode.h"

class CUtf8Mode : public CDecodedTextMode {
public:
    CUtf8Mode(CWnd* pCtrl, CFileWindow* pFile, WORD wSignature = 0, const ViewSettings* pSettings = nullptr);

    CString GetName() override;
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
    // A malformed byte as U+FFFD.
    int DecodeRow(const BYTE* p, UINT nBytes, WCHAR* pOut, WORD* pCharStart, int nMax) const override;
};
