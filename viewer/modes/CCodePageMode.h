#pragma once
// 8-bit text in a code page of its own, whatever the system's: DOS 437 (its control bytes
// shown as the glyphs its screens drew) or Shift-JIS 932, whose lead and trail byte are one
// character. Lines are found as in 8-bit text (CR and LF are never part of a pair) and cut into
// pieces of at most 2048 bytes, never inside a pair; rows are decoded to UTF-16 to be drawn and
// measured, one unit a character. Finds spell the text in the code page and fold ASCII letters
// only (never a trail byte); a copy is CF_UNICODETEXT with the control bytes as controls.

#include "viewer/modes/CDecodedTextMode.h"
#include "viewer/modes/CodePageText.h"

class CCodePageMode : public CDecodedTextMode {
public:
    // nCodePage: 437 or 932.
    CCodePageMode(UINT nCodePage, CWnd* pCtrl, CFileWindow* pFile, WORD wSignature = 0,
                  const ViewSettings* pSettings = nullptr);

    CString GetName() override;
    UINT CodePage() const override;
    NeedleFit MakeNeedle(const std::wstring& strText, bool bMatchCase, bool bHex, FindNeedle& needle) const override;
    UINT ClipboardFormat() const override;
    std::size_t ClipboardSize(const BYTE* pData, std::size_t nCount, LONGLONG nFirst) const override;
    void FillClipboard(void* pBlock, const BYTE* pData, std::size_t nCount, LONGLONG nFirst) const override;
    // Characters, as the horizontal bar counts them.
    LONGLONG ColumnOf(const LINEINFO& row, UINT nBytes) override;
    // CAsciiMode's searches, with a piece cut at the limit moved off a pair.
    const BYTE* FindLineStart(const BYTE* p) override;
    const BYTE* FindNextLine(const BYTE* pStart, UINT* pnLength) override;
    const BYTE* FindLineBefore(const BYTE* pEnd, UINT* pnLength) override;
    UINT StepChar(const BYTE* p, const BYTE* pEnd, UINT* pch) const override;

    // One unit a character.
    int DecodeRow(const BYTE* p, UINT nBytes, WCHAR* pOut, WORD* pCharStart, int nMax) const override;

private:
    // The first byte of the view that is surely a character's start: the data start when the
    // view begins the file, else past the lead bytes it may begin inside of.
    const BYTE* SureDataStart() const;

    CodePageText m_text;
};
