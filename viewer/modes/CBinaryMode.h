#pragma once
// Raw bytes in lines of m_nBytesPerLine bytes, terminators ignored. Lines begin at file
// offsets that are multiples of the line length from the file's data start, in both directions.

#include "viewer/modes/CAsciiMode.h"

class CBinaryMode : public CAsciiMode {
public:
    CBinaryMode(CWnd* pCtrl, CFileWindow* pFile, WORD wSignature = 0, const ViewSettings* pSettings = nullptr);

    void Draw(CDC* pDC, int nFirstColumn) override;
    CString GetName() override;
    const BYTE* HitTest(UINT nLine, int x) override;
    // A line length of 0 or less has no lines: FindNextLine and FindLineBefore answer
    // LINE_BEYOND_VIEW (NULL only at or after the view end), FindLineStart returns p.
    const BYTE* FindLineStart(const BYTE* p) override;
    const BYTE* FindNextLine(const BYTE* pStart, UINT* pnLength) override;
    const BYTE* FindLineBefore(const BYTE* pEnd, UINT* pnLength) override;
    // Hex rows keep their width.
    bool CanWrap() const override { return false; }
    // Finds take hex bytes as well as text; a go-to counts no lines.
    NeedleFit MakeNeedle(const std::wstring& strText, bool bMatchCase, bool bHex, FindNeedle& needle) const override;
    bool TakesHexNeedle() const override { return true; }
    bool CountsLines() const override { return false; }

    short BytesPerLine() const { return m_nBytesPerLine; }
    void SetBytesPerLine(short n) { m_nBytesPerLine = n; }

private:
    short m_nBytesPerLine;

    // The grid offset at or before nOffset; needs a line length above 0.
    LONGLONG GridLineStart(LONGLONG nOffset) const;
};
