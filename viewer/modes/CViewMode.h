#pragma once
// A display mode: turns the bytes of the file window's view into a table of lines, moves
// that table through the file, and maps screen points back to places in the file.
//
// Places are positions: file offset + 1; 0 = none, -1 = not in the current view.

#include <windows.h>

#include "framework/CPoint.h"
#include "framework/CString.h"

class CWnd;
class CDC;
class CFont;
class CFileWindow;

struct LINEINFO {
    const BYTE* pStart;  // NULL: empty row
    const BYTE* pNext;   // NULL: the line ends at the view end
    UINT nLength;        // bytes of text, terminator excluded
    WORD wFlags;
};

enum : WORD {
    LF_FIRSTLINE = 0x01,
    LF_LASTLINE = 0x02,
    LF_VIEWSTART = 0x10,
    LF_VIEWEND = 0x20,
};

constexpr UINT MAX_LINES = 400;
// The most selected bytes read into memory; longer selections are only copied file to file.
constexpr LONGLONG SELECTION_READ_LIMIT = 10485760;
constexpr DWORD SELECTION_CHUNK_KIB = 64;
// A line search that needs bytes beyond the view answers this address.
#define LINE_BEYOND_VIEW (reinterpret_cast<const BYTE*>(static_cast<UINT_PTR>(0xFFFFFFFF)))

class CViewMode {
public:
    CViewMode(CWnd* pCtrl, CFileWindow* pFile);
    CViewMode(const CViewMode&) = delete;
    CViewMode& operator=(const CViewMode&) = delete;

    // Slots in this order.
    virtual void Draw(CDC* pDC, int nFirstColumn) = 0;
    virtual CString GetName() = 0;
    virtual UINT LoadLines(const BYTE* pStart, UINT nIndex, UINT nCount);
    virtual UINT LoadLinesBefore(const BYTE* pBefore, UINT nIndex, int nCount, BOOL bRetried);
    virtual BOOL ScrollToTop();
    virtual BOOL ScrollToBottom();
    virtual BOOL PageUp();
    virtual BOOL PageDown();
    virtual BOOL LineUp();
    virtual BOOL LineDown();
    virtual BOOL ScrollToThumb(UINT nPos);
    virtual BOOL ScrollToPosition(LONGLONG nPos);
    virtual BOOL SetScrollRanges();
    virtual const BYTE* HitTest(UINT nLine, int x) = 0;
    virtual short GetUnitSize() = 0;
    virtual const BYTE* FindLineStart(const BYTE* p) = 0;
    virtual const BYTE* FindNextLine(const BYTE* pStart, UINT* pnLength) = 0;
    virtual const BYTE* FindLineBefore(const BYTE* pEnd, UINT* pnLength) = 0;
    // Virtual so that deleting a mode through this base is defined; frees m_pSelText.
    virtual ~CViewMode();

    void SetColors(COLORREF crText, COLORREF crBack, COLORREF crSelText, COLORREF crSelBack);
    COLORREF GetColor(UINT nIndex) const;
    BOOL UpdateScrollPos();
    const BYTE* PointToData(CPoint& pt);
    void BeginSelection(CPoint& pt);
    void ExtendSelection(CPoint& pt);
    void EndSelection(CPoint& pt);
    BOOL HasSelection() const;
    BOOL IntersectsSelection(const BYTE* pFirst, const BYTE* pEnd) const;
    BOOL SetSelection(LONGLONG nStart, LONGLONG nEnd);
    void ResetLines();
    LONGLONG DataToPos(const BYTE* p) const;
    const BYTE* PosToData(LONGLONG n) const;

    // Selection export. ReadSelection answers the byte count with *ppData at the bytes: in the
    // view itself (valid until it moves), else in m_pSelText read from the file; 0 when there
    // is nothing or it cannot be read; -1 beyond SELECTION_READ_LIMIT (*ppData untouched).
    int ReadSelection(const BYTE** ppData);
    // Copies the selected range file to file, whatever its size.
    BOOL SaveSelection(LPCSTR pszTarget);
    static BOOL ReadFileRange(BYTE* pBuffer, LPCSTR pszPath, DWORD dwChunkKiB, LONGLONG nFirst,
                              LONGLONG nCount);
    static BOOL CopyFileRange(LPCSTR pszTarget, LPCSTR pszSource, DWORD dwChunkKiB,
                              LONGLONG nFirst, LONGLONG nCount);

    // Line table helpers.
    BOOL ShiftRowsDown(UINT n);
    BOOL ShiftRowsUp();
    UINT AppendLines(const BYTE* pStart, UINT nIndex, UINT nCount);
    int PrependLines(const BYTE* pBefore, int n);
    const BYTE* SlideToRow(const BYTE* p, UINT nIndex);
    const BYTE* SlideAround(const BYTE* p);

    // The view's terms shared by all modes.
    const BYTE* DataStart() const;
    const BYTE* ViewEnd() const;
    BOOL ViewBeginsFile() const;
    BOOL ViewEndsFile() const;
    BOOL IsFileOpen() const;

    CFont* m_pFont;
    COLORREF m_crText;
    COLORREF m_crBack;
    COLORREF m_crSelText;
    COLORREF m_crSelBack;
    CWnd* m_pCtrl;
    CFileWindow* m_pFile;
    UINT m_nVisibleLines;
    LINEINFO m_lines[MAX_LINES];
    UINT m_nLastLine;
    UINT m_nFirstLine;
    UINT m_nTopLine;
    UINT m_nScrollRange;
    UINT m_nLineHeight;
    LONGLONG m_nSelStart;
    LONGLONG m_nSelEnd;
    BYTE* m_pSelText;
    int m_nLeftMargin;
    int m_nHitMargin;
};
