#pragma once
// UTF-16 little-endian text: lines are found in units of two bytes, end at CR LF, LF or CR
// and are cut into pieces of at most 1024 units, never between the two units of a surrogate
// pair; rows are drawn and measured as UTF-16, in every script the font (or the system's
// fallback) covers.

#include "viewer/modes/CViewMode.h"

class CUnicodeMode : public CViewMode {
public:
    static constexpr UINT kMaxLineBytes = 2048;  // 1024 units
    static constexpr int kMaxUnits = kMaxLineBytes / 2;

    CUnicodeMode(CWnd* pCtrl, CFileWindow* pFile, WORD wSignature = 0, const ViewSettings* pSettings = nullptr);

    void Draw(CDC* pDC, int nFirstColumn) override;
    CString GetName() override;
    const BYTE* HitTest(UINT nLine, int x) override;
    short GetUnitSize() override;
    // Finds look for UTF-16 units on even offsets and fold the BMP's letters; a copy is
    // CF_UNICODETEXT of whole units, the file's signature left out.
    UINT CodePage() const override;
    NeedleFit MakeNeedle(const std::wstring& strText, bool bMatchCase, bool bHex, FindNeedle& needle) const override;
    UINT ClipboardFormat() const override;
    std::size_t ClipboardSize(const BYTE* pData, std::size_t nCount, LONGLONG nFirst) const override;
    void FillClipboard(void* pBlock, const BYTE* pData, std::size_t nCount, LONGLONG nFirst) const override;
    void ToCopyGrid(LONGLONG* pnFirst, LONGLONG* pnCount) const override;
    // The bytes FF FE at p: the signature's size, else 0.
    static WORD MarkAt(const BYTE* p, DWORD nLength);
    // The searches read only [m_pView, view end), with the same answers for addresses outside
    // it as CAsciiMode. A byte left over at the view end (a file of odd size) is half a unit
    // and belongs to no line.
    const BYTE* FindLineStart(const BYTE* p) override;
    const BYTE* FindNextLine(const BYTE* pStart, UINT* pnLength) override;
    const BYTE* FindLineBefore(const BYTE* pEnd, UINT* pnLength) override;
    // A unit, or a surrogate pair as one character.
    UINT StepChar(const BYTE* p, const BYTE* pEnd, UINT* pch) const override;

    // nCount units from p into m_wszLine and their characters' byte offsets into
    // m_wCharStart; a low surrogate after a high one belongs to the pair's character.
    void LoadUnits(const BYTE* p, int nCount);

    // The units LoadUnits decoded last.
    const WCHAR* Units() const { return m_wszLine; }

protected:
    WCHAR m_wszLine[kMaxUnits];
    WORD m_wCharStart[kMaxUnits];
};
