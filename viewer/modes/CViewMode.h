#pragma once
// A display mode: turns the bytes of the file window's view into a table of lines, moves
// that table through the file, and maps screen points back to places in the file. It owns all
// that depends on the file's encoding: the signature its first row skips, the unit, how a
// find's text is spelt in the file, what a copy puts on the clipboard. What the view looks
// like (font, colours, line height) is the control's, read through ViewSettings.
//
// Places are positions: file offset + 1; 0 = none, -1 = not in the current view.

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "framework/CPoint.h"
#include "framework/CString.h"

class CDC;
class CFileWindow;
class CFont;
class CWnd;
class ViewSettings;
struct FindNeedle;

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
// LoadLines, LoadLinesBefore and AppendLines: the lines asked for could not be had.
constexpr UINT LINES_NOT_FOUND = 0xFFFFFFFF;
// The most selected bytes read into memory; longer selections are only copied file to file.
constexpr LONGLONG SELECTION_READ_LIMIT = 10485760;
constexpr DWORD SELECTION_CHUNK_KIB = 64;
// A line search that needs bytes beyond the view answers this address.
#define LINE_BEYOND_VIEW (reinterpret_cast<const BYTE*>(static_cast<UINT_PTR>(0xFFFFFFFF)))

// How a find's text fits the file's encoding.
enum class NeedleFit { Ok, Empty, NotInEncoding, BadHex };

class CViewMode {
public:
    // wSignature: the bytes of the encoding's signature that the file begins with, which the
    // first row skips. pSettings outlives the mode; NULL reads the defaults.
    CViewMode(CWnd* pCtrl, CFileWindow* pFile, WORD wSignature = 0, const ViewSettings* pSettings = nullptr);
    CViewMode(const CViewMode&) = delete;
    CViewMode& operator=(const CViewMode&) = delete;

    // Slots in this order.
    virtual void Draw(CDC* pDC, int nFirstColumn) = 0;
    virtual CString GetName() = 0;
    // Answers nIndex (its line is row 0 after a slide), 0 after a fresh view, or LINES_NOT_FOUND.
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
    // Word wrap. The bytes of the character at p (1..pEnd - p) and its code point, as the row
    // breaking counts it; the base reads one byte.
    virtual UINT StepChar(const BYTE* p, const BYTE* pEnd, UINT* pch) const;
    // Whether this mode's rows wrap when the settings ask for it: text does, hex rows do not.
    virtual bool CanWrap() const { return true; }
    // Virtual so that deleting a mode through this base is defined; frees m_pSelText.
    virtual ~CViewMode();

    // ---- what depends on the encoding ----
    // The code page the mode's 8-bit text is in (CP_UTF8 for UTF-8, 1200 for UTF-16 LE).
    virtual UINT CodePage() const = 0;
    // The find's text as the bytes to look for, with the grid and fold the encoding needs.
    virtual NeedleFit MakeNeedle(const std::wstring& strText, bool bMatchCase, bool bHex,
                                 FindNeedle& needle) const = 0;
    // Whether a find may take hex bytes ("DE AD BE EF"), and whether the file has lines a
    // go-to can count.
    virtual bool TakesHexNeedle() const { return false; }
    virtual bool CountsLines() const { return true; }
    // The copy: the selected range widened to whole units of the file, the clipboard format,
    // and the text block made from the range's nCount bytes at pData (file offset nFirst):
    // ClipboardSize bytes (0: nothing to copy), filled by FillClipboard.
    virtual void ToCopyGrid(LONGLONG* pnFirst, LONGLONG* pnCount) const;
    virtual UINT ClipboardFormat() const = 0;
    virtual std::size_t ClipboardSize(const BYTE* pData, std::size_t nCount, LONGLONG nFirst) const = 0;
    virtual void FillClipboard(void* pBlock, const BYTE* pData, std::size_t nCount, LONGLONG nFirst) const = 0;
    // The column, as the horizontal position counts them, of the byte nBytes into the row.
    virtual LONGLONG ColumnOf(const LINEINFO& row, UINT nBytes);

    WORD SignatureSize() const { return m_wSignature; }
    // The columns of the widest row loaded since the mode was made.
    LONGLONG WidestRow() const { return m_nWidestRow; }

    // ---- state the control and the tests read ----
    UINT TopLine() const { return m_nTopLine; }
    UINT FirstLine() const { return m_nFirstLine; }
    UINT LastLine() const { return m_nLastLine; }
    UINT VisibleLines() const { return m_nVisibleLines; }
    UINT ScrollRange() const { return m_nScrollRange; }
    UINT LineHeight() const;
    LONGLONG SelStart() const { return m_nSelStart; }
    LONGLONG SelEnd() const { return m_nSelEnd; }
    int LeftMargin() const { return m_nLeftMargin; }
    // Rows on screen, the last one perhaps in part; the control's client height decides.
    void SetVisibleLines(UINT n) { m_nVisibleLines = n; }
    const ViewSettings& Settings() const { return *m_pSettings; }
    // 1 text, 2 background, 3 selected text, 4 selected background; else 0xFFFFFFFF.
    COLORREF GetColor(UINT nIndex) const;
    // The bytes ReadSelection or ReadRange last read from the file; freed here.
    const BYTE* SelectionText() const { return m_pSelText; }
    void FreeSelectionText();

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
    // The same for nCount bytes from file offset nFirst.
    int ReadRange(LONGLONG nFirst, LONGLONG nCount, const BYTE** ppData);
    // The selected bytes as file offset and count; FALSE when there is nothing to copy.
    BOOL GetSelectedRange(LONGLONG* pnFirst, LONGLONG* pnCount) const;
    // Copies the selected range file to file, whatever its size.
    BOOL SaveSelection(LPCSTR pszTarget);
    static BOOL ReadFileRange(BYTE* pBuffer, LPCSTR pszPath, DWORD dwChunkKiB, LONGLONG nFirst,
                              LONGLONG nCount);
    static BOOL CopyFileRange(LPCSTR pszTarget, LPCSTR pszSource, DWORD dwChunkKiB,
                              LONGLONG nFirst, LONGLONG nCount);

    // Line table helpers.
    // Rows as the table holds them: the lines and pieces the searches find, cut where word
    // wrap breaks them. RowAfter answers as FindNextLine, RowBefore as FindLineBefore.
    bool IsWrapping() const;
    const BYTE* RowAfter(const BYTE* pStart, UINT* pnLength);
    const BYTE* RowBefore(const BYTE* pEnd, UINT* pnLength);
    // RowAfter for a line that goes on past the view end.
    const BYTE* RowBeforeViewEnd(const BYTE* pStart, UINT* pnLength);
    // Whether the top row holds the byte of position nPos.
    bool TopHolds(LONGLONG nPos) const;
    // A jump with wrapped rows that had to slide from the line's start, whose row then ends
    // before the place: the place again, half a window into the view; FALSE when its row cannot
    // be shown at the top.
    BOOL JumpWrapped(LONGLONG nPos);
    // Row i, or an empty row for an index outside the table.
    const LINEINFO& Row(LONGLONG i) const;
    // Slides the file window and empties the table, whose addresses belong to the old view.
    // FALSE when no file is open (the table is kept) or the slide failed.
    BOOL SlideAndReset(LONGLONG nStart);
    // Writes a row with the flags of its edges: 0x10/0x11 for a line at the data start, else
    // 0x20/0x22 for one that ends at the view end, whose pNext is then NULL; notes its width.
    void FillRow(LINEINFO& row, const BYTE* pStart, const BYTE* pNext, UINT nLength);
    BOOL ShiftRowsDown(UINT n);
    BOOL ShiftRowsUp();
    UINT AppendLines(const BYTE* pStart, UINT nIndex, UINT nCount);
    // Fills an emptied table from row 0 after a slide. A view that holds fewer rows than asked
    // for is no failure: 0 once the first row is found, else LINES_NOT_FOUND.
    UINT AppendAfterSlide(const BYTE* pStart, UINT nCount);
    int PrependLines(const BYTE* pBefore, int n);
    const BYTE* SlideToRow(const BYTE* p, UINT nIndex);
    const BYTE* SlideAround(const BYTE* p);
    // The byte of position nPos when the view holds it. Unlike PosToData, the view end is no
    // byte: a jump there must slide first.
    const BYTE* ByteAt(LONGLONG nPos) const;
    // Where the row that a jump to the byte at p shows begins: the start of p's line, on by
    // the pieces that a long line is cut into, to the piece that holds p.
    const BYTE* JumpRowStart(const BYTE* p);

    // The view's terms shared by all modes.
    const BYTE* DataStart() const;
    const BYTE* ViewEnd() const;
    BOOL ViewBeginsFile() const;
    BOOL ViewEndsFile() const;
    BOOL IsFileOpen() const;

    // Drawing and hit testing shared by the modes.
    // Sets the DC to opaque text in the normal colours; answers the first column to show (a
    // negative one counts as 0).
    UINT BeginDraw(CDC& dc, int nFirstColumn) const;
    // One past the last row that Draw shows: the screen's rows, the table's, whichever ends first.
    UINT DrawEndRow() const;
    int RowTop(UINT nRow) const;
    // Outputs nCount visible characters (of nUnit bytes, from pFirst to pEnd in the view) in
    // the pieces around the selection; FALSE, drawing nothing, when the selection does not
    // meet them and the mode draws them whole.
    BOOL DrawSelectedPieces(CDC& dc, int y, const BYTE* pFirst, const BYTE* pEnd, int nCount,
                            int nUnit, const char* psz,
                            int (*pfnPiece)(CDC&, int, int, const char*, int)) const;
    // The same for nCount UTF-16 units whose characters begin at the byte offsets pCharStart
    // from pFirst; pEnd is the row's text end.
    BOOL DrawSelectedUnits(CDC& dc, int y, const BYTE* pFirst, const BYTE* pEnd, const WCHAR* psz,
                           const WORD* pCharStart, int nCount) const;
    // Draws a row of UTF-16 units at its place, in pieces around the selection.
    void DrawUnits(CDC& dc, UINT nRow, const BYTE* pFirst, const BYTE* pEnd, const WCHAR* psz,
                   const WORD* pCharStart, int nCount) const;
    // Where a hit at x falls in a row of nCount units (characters at pCharStart from pStart,
    // text ending at pEnd): the start of the character under x, never inside one.
    const BYTE* HitUnits(const BYTE* pStart, const BYTE* pEnd, const WCHAR* psz, const WORD* pCharStart,
                         int nCount, int x) const;
    // The row that a hit test measures, as drawn from the first column shown (m_nHitColumn), or
    // NULL: no window, an index outside the table, an empty row.
    const LINEINFO* HitRow(UINT nLine);

protected:
    CFont* Font() const;

    CWnd* m_pCtrl;  // the window that carries the scroll bars
    CFileWindow* m_pFile;
    UINT m_nVisibleLines;
    LINEINFO m_lines[MAX_LINES];
    UINT m_nLastLine;
    UINT m_nFirstLine;
    UINT m_nTopLine;
    UINT m_nScrollRange;
    LONGLONG m_nSelStart;
    LONGLONG m_nSelEnd;
    BYTE* m_pSelText;
    int m_nLeftMargin;
    int m_nHitMargin;
    UINT m_nHitColumn;  // the first column shown when PointToData was last asked
    LINEINFO m_hitRow;

private:
    // The line RowAfter found last, while word wrap walks its rows.
    struct LineSeen {
        const BYTE* pView;
        LONGLONG nViewStart;
        const BYTE* pFrom;
        const BYTE* pTextEnd;
        const BYTE* pNext;
    };
    LineSeen m_lineSeen = {};
    // The rows RowBefore found in the line it walked last, by their starts.
    struct RowsSeen {
        const BYTE* pView = nullptr;
        LONGLONG nViewStart = 0;
        const BYTE* pTextEnd = nullptr;
        const BYTE* pNext = nullptr;
        std::vector<const BYTE*> starts;
    };
    RowsSeen m_rowsSeen;

    // Tests make the table and selection states they need.
    friend class ViewModeProbe;

    const ViewSettings* m_pSettings;
    WORD m_wSignature;
    LONGLONG m_nWidestRow = 0;
};
