#pragma once
// The viewer control: a child window of class "CBFViewCtrl" that shows one file of any size
// through a sliding mapped window. A display mode, made for the kind of content found, turns
// the bytes into lines, scrolls and maps points to places in the file, and answers all that
// depends on the encoding; the control owns the view settings (font, colours, line height)
// that each mode it makes reads, paints off-screen, turns scroll bars, wheel, mouse and keys
// into the mode's moves and copies the selection.
//
// The window is made by CreateEx with the class name below, or attached by SubclassWindow to
// a window of that class made elsewhere (a dialog's control). The object must exist before
// any window of the class is made: its constructor registers the class.

#include <windows.h>

#include <memory>
#include <string>

#include "fileaccess/CFileWindow.h"
#include "framework/CBitmap.h"
#include "framework/CDC.h"
#include "framework/CString.h"
#include "framework/CWnd.h"
#include "viewer/CFontRowWidths.h"
#include "viewer/CViewFont.h"
#include "viewer/FindQuery.h"
#include "viewer/IFindTarget.h"
#include "viewer/ViewCommands.h"
#include "viewer/modes/TypeDetection.h"
#include "viewer/modes/ViewSettings.h"

class CFindBox;
class CSearchProgressBox;
class CSearchWorker;
class CViewMode;

#define BFVIEWCTRL_CLASSNAME "CBFViewCtrl"

// WM_NOTIFY code sent to the owner (else the parent) after a file was opened.
constexpr UINT BFVN_CONTENTCHANGED = 3;
// WM_NOTIFY code sent likewise when a find or a go-to ends, with an NMBFVSEARCH. An owner that
// answers non-zero tells the user itself: the control then shows no box of its own.
constexpr UINT BFVN_SEARCHDONE = 4;

enum class SearchOutcome { Found, NotFound, Cancelled, ReadFailed };

struct NMBFVSEARCH {
    NMHDR hdr;
    SearchOutcome outcome;
    LONGLONG nOffset;  // Found: the match's (or the line's) first byte
    LONGLONG nLength;  // Found: the match's bytes; 0 for a go-to
};

class CBFViewCtrl : public CWnd, public IFindTarget {
public:
    // Throws CResourceException when the window class cannot be registered.
    CBFViewCtrl();
    // Destroys the window first if this object is attached to it, so that its last messages
    // still find the display mode and the file; then deletes the display mode.
    ~CBFViewCtrl() override;

    // Needs the window (line height and client size come from it): FALSE without one.
    virtual BOOL OpenFile(const CString& strPath, short nType, BOOL bRedraw);
    // Does nothing without a window.
    virtual void ChooseViewFont();
    virtual void LineDown();
    virtual void LineUp();
    virtual void PageDown();
    virtual void PageUp();
    virtual void ScrollToTop();
    virtual void ScrollToBottom();

    // Without a window the size is measured on the screen, which has the same resolution.
    // With a file shown, the rows are measured again and refilled around the top row.
    void SetViewFont(LPCSTR pszFaceName, int nPointSize);
    // 0xFFFFFFFF leaves a colour unchanged. The colours hold for every file shown after.
    void SetColors(COLORREF crText, COLORREF crBack, COLORREF crSelText, COLORREF crSelBack,
                   BOOL bRedraw);
    // File offsets in halves (end not included); an end of all ones is the end of the file.
    BOOL SetSelection(DWORD dwStartLow, LONG lStartHigh, DWORD dwEndLow, LONG lEndHigh);
    // The selection to the clipboard, or, beyond the clipboard limit and if the user agrees,
    // to a file. FALSE without a display mode or when the user declines.
    BOOL CopySelection();
    // CF_TEXT: the bytes up to the first zero. Allocates before touching the clipboard, so a
    // failure leaves the clipboard as it was.
    BOOL CopyToClipboard(const char* pData, int nCount);
    // CF_UNICODETEXT from UTF-16 LE bytes: whole units only, up to the first zero unit; a
    // leading byte-order mark is not text and is left out. Allocates first, as above.
    BOOL CopyToClipboardUnicode(const char* pData, int nCount);

    int LineHeight() const { return static_cast<int>(m_settings.LineHeight()); }

    // Word wrap in the text modes: rows break at the client width, at the last blank when
    // there is one, and there is no horizontal bar; the row at the top stays at the top. A
    // control starts with the choice remembered (WrapSetting), off when there is none.
    void SetWordWrap(BOOL bWrap);
    BOOL GetWordWrap() const { return m_bWrap ? TRUE : FALSE; }
    // Shows the file shown in another encoding at once: a display type (DISPLAY_ASCII,
    // DISPLAY_OEM437, DISPLAY_SHIFTJIS, DISPLAY_UTF8, DISPLAY_UNICODE), or 0 for the detected
    // one. The top row's first byte and the selected bytes stay. The choice lasts for that
    // file: opening another one detects again, opening it again keeps it. FALSE when no file
    // is open or the type makes no display mode (nothing is shown then).
    BOOL SetEncoding(short nType);
    // The type chosen for the file shown; 0: detected.
    short GetEncoding() const { return m_nChosenType; }

    // The context menu (right click, Shift+F10, the menu key) offers the view's commands
    // (ViewCommands), and WM_COMMAND with their ids runs them, so that a program's own menu
    // can pass them on. What the entries show now:
    ViewMenuState MenuState() const;
    // Runs one of the view's commands as the menu does; FALSE for an id that is none of them.
    // Word wrap is remembered for the next control (WrapSetting).
    BOOL RunViewCommand(UINT nId);

    CViewFont m_font;
    int m_nPointSize;
    UINT m_nWheelScrollLines;  // WHEEL_PAGESCROLL: a page per notch
    CString m_strFilePath;
    // The type shown, as OpenFile takes it: told, never acted on outside CreateDisplayMode.
    short m_nDisplayType;
    BOOL m_bSelecting;  // a drag is under way and holds the mouse capture
    // Find, F3 and Shift+F3: starts a search from the end of the selection (its start, going
    // up), or from the top row when nothing is selected. The file is read on a worker thread
    // through a window of its own; the answer comes back as a message: the match selected and
    // scrolled into view, or a box. FALSE when nothing can be searched (no file, no text, hex
    // that does not read, text the mode's encoding cannot hold) or a search is running.
    BOOL StartFind(const FindQuery& query) override;
    // The go-to box's place, as GoToPlace reads it (a line only in the text modes). An offset
    // or a share scrolls at once; a line starts a count of line ends, run like a find. FALSE
    // when the text is no place in this file.
    BOOL StartGoTo(const CString& strPlace) override;
    // The first byte of the top row shown (0 without a file).
    LONGLONG GetTopOffset() const { return TopRowOffset(); }
    // Stops a running find or count and waits for it; the view and the selection stay.
    void StopSearch() override;
    BOOL IsSearching() const override;
    // Ctrl+F: the find box, made or brought up. Ctrl+G: the go-to box, modal.
    void ShowFindBox();
    void ShowGoToBox();
    // F3 (or Shift+F3 with FALSE): the last query in that direction, or the find box when there
    // is none yet.
    void FindAgain(bool bForward) override;
    HWND FindTargetWindow() const override { return m_hWnd; }
    const FindQuery& LastFind() const override { return m_lastFind; }
    void SetLastFind(const FindQuery& query) override { m_lastFind = query; }
    bool TakesHexNeedle() const override;
    bool CountsLines() const override;

    FindQuery m_lastFind;  // remembered while the control lives
    CFileWindow m_file;
    CViewMode* m_pMode;  // owned; NULL when nothing can be shown
    CString m_strTooBigPrompt;
    CBitmap m_bmpPaint;  // the off-screen picture, kept between paints
    CDC m_dcPaint;       // the memory DC that draws it, kept likewise

protected:
    BOOL PreCreateWindow(CREATESTRUCTA& cs) override;
    void PreSubclassWindow() override;

    BOOL RegisterWindowClass();
    DetectedType DetectDisplayType();
    // The one place that knows the display types. kMarkInView: no detection ran, and the mode
    // skips its encoding's signature where the file begins with it.
    static constexpr int kMarkInView = -1;
    CViewMode* CreateDisplayMode(int nType, int nSignature);
    // The mode for the file's first view in nType (0: detected), given the view's metrics;
    // FALSE, nothing shown, when the type makes none.
    BOOL MakeModeFor(short nType);
    LRESULT NotifyParent(UINT nCode);
    // Sends the notification, its header filled in with the control and nCode, to the owner
    // (else the parent); 0 when there is none.
    LRESULT SendNotify(NMHDR& hdr, UINT nCode);
    // Measures the font's line height and character width into the settings.
    void UpdateLineHeight();
    // After a new font: the rows measured again around the top row, the bars and the picture.
    void Remeasure();
    void UpdateScrollPos();
    // The horizontal bar from the widest row the mode has loaded: none while every row fits
    // the client width, else a range that reaches that row's last column, 150 at least.
    void UpdateHorzRange();
    // Whole columns the client width shows right of the margin.
    LONGLONG VisibleColumns() const;
    void DrawContents(CDC* pDC);
    // Rows on screen: the client height over the line height, plus a partly visible one.
    UINT VisibleLineCount() const;
    // Gives the display mode the line height and the visible line count.
    void UpdateModeMetrics();
    // Nothing shown: no display mode, no scroll bars, the background painted (at once
    // when bNow, else at the next paint).
    void ShowNothing(BOOL bNow);
    // After a read of the shown file: when it failed to arrive, closes the file, shows nothing
    // (at once when bNow) and answers TRUE.
    BOOL CloseIfReadFailed(BOOL bNow = TRUE);
    // Runs one of the display mode's moves and shows where it went; FALSE when it did not move.
    BOOL MoveAndShow(BOOL (CViewMode::*pfnMove)());
    // Fills a clipboard block of the format (CF_TEXT or CF_UNICODETEXT) from the bytes and puts
    // it on the clipboard; bSignature: a first U+FEFF is the file's signature, left out.
    BOOL PutText(UINT nFormat, const BYTE* pData, int nCount, bool bSignature);
    // The same for a block the display mode fills from the selected bytes.
    BOOL PutModeText(const BYTE* pData, int nCount, LONGLONG nFirst);
    // Saves the selection unless the target is the file shown, which saving would destroy.
    BOOL SaveSelectionAs(const CString& strTarget);

    int OnCreate(LPCREATESTRUCTA pCreateStruct);
    void OnDropFiles(HDROP hDrop);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnSize(UINT nType, int cx, int cy);
    void OnSizing(UINT nSide, LPRECT pRect);
    void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    UINT OnGetDlgCode();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnTimer(UINT_PTR nIDEvent);
    // The menu at the point (screen), or, from the keyboard (-1, -1), under the selection's
    // first row when it is on screen, else at the client area's top left corner. The default
    // procedure asks for it on a right button's release, Shift+F10 and the menu key's release;
    // the key handler leaves those keys to it.
    void OnContextMenu(CWnd* pWnd, CPoint pos);
    void OnViewCommand(UINT nId);
    void OnDestroy();
    // The worker's answer, and Escape while a search runs, which a dialog would take as Cancel.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DECLARE_MESSAGE_MAP()

private:
    // The worker's end: its outcome shown and told to the owner.
    void OnSearchEnded(WPARAM nTag);
    // Stops a running search without telling anyone: the control closes.
    void AbandonSearch();
    void BeginProgress();
    void EndProgress();
    // The outcome to the owner; TRUE when it answered that it tells the user itself.
    BOOL NotifySearch(SearchOutcome outcome, LONGLONG nOffset, LONGLONG nLength);
    // A find that ended without a match: told to the owner, else said in a box.
    void ReportNotFound();
    // Brings the bytes [nOffset, nOffset + nLength) into view: their row on screen (jumped to
    // the top when bJump, else only when it is not shown) and the columns scrolled to them.
    void ShowPlace(LONGLONG nOffset, LONGLONG nLength, bool bJump);
    // The table row on screen, wholly visible, that holds the byte at nOffset; -1 for none.
    LONGLONG RowOnScreen(LONGLONG nOffset) const;
    void ShowColumns(LONGLONG nRow, LONGLONG nOffset, LONGLONG nLength);
    // Where a find starts when nothing is selected: the top row's first byte.
    LONGLONG TopRowOffset() const;
    // Where the keyboard's context menu opens, in screen coordinates.
    CPoint KeyboardMenuPoint() const;
    bool HasSelectedBytes() const;

    std::unique_ptr<CSearchWorker> m_pSearch;
    WPARAM m_nSearchTag = 0;  // tells a stopped search's late message from the running one's
    bool m_bSeekingLine = false;
    LONGLONG m_nSeekLine = 0;
    std::wstring m_strSearchText;  // for the not-found box
    DWORD m_dwSearchStart = 0;
    std::unique_ptr<CFindBox> m_pFindBox;
    std::unique_ptr<CSearchProgressBox> m_pProgress;
    // Word wrap's break width into the settings, from the client width; TRUE when the rows
    // break elsewhere now.
    bool UpdateWrapWidth();
    int WrapWidth() const;
    // The rows made again from the top row's first byte, which stays at the top.
    void Rewrap();

    ViewSettings m_settings;
    CFontRowWidths m_rowWidths;
    bool m_bWrap = false;
    short m_nChosenType = 0;  // SetEncoding's, for the file shown
    int m_nHorzMax = -1;  // the horizontal range last set; -1: none yet
};
