#pragma once
// 8-bit text in the ANSI code page: one byte is one character; a line ends at CR LF, LF or CR
// and is cut into pieces of at most 2048 bytes. Finds spell the text in the code page and fold
// its letters; a copy is CF_TEXT. A mode of another 8-bit code page derives from this one and
// answers its own CodePage.

#include "viewer/modes/CViewMode.h"

class CAsciiMode : public CViewMode {
public:
    // Caps the work of one search, however long the real line is.
    static constexpr UINT kMaxLineBytes = 2048;

    CAsciiMode(CWnd* pCtrl, CFileWindow* pFile, WORD wSignature = 0, const ViewSettings* pSettings = nullptr);

    void Draw(CDC* pDC, int nFirstColumn) override;
    CString GetName() override;
    const BYTE* HitTest(UINT nLine, int x) override;
    short GetUnitSize() override;
    UINT CodePage() const override;
    NeedleFit MakeNeedle(const std::wstring& strText, bool bMatchCase, bool bHex, FindNeedle& needle) const override;
    UINT ClipboardFormat() const override;
    std::size_t ClipboardSize(const BYTE* pData, std::size_t nCount, LONGLONG nFirst) const override;
    void FillClipboard(void* pBlock, const BYTE* pData, std::size_t nCount, LONGLONG nFirst) const override;
    // The searches read only [m_pView, view end). A start before the view, or an end outside
    // [data start, view end], answers LINE_BEYOND_VIEW; FindLineStart returns such an address
    // unchanged.
    const BYTE* FindLineStart(const BYTE* p) override;
    const BYTE* FindNextLine(const BYTE* pStart, UINT* pnLength) override;
    const BYTE* FindLineBefore(const BYTE* pEnd, UINT* pnLength) override;
};
