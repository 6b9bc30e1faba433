#include "viewer/CBFViewCtrl.h"

#include <shellapi.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "fileaccess/CFileRange.h"
#include "framework/AfxMessageBox.h"
#include "framework/AfxRegisterClass.h"
#include "framework/CClientDC.h"
#include "framework/CFileDialog.h"
#include "framework/CPaintDC.h"
#include "framework/CRect.h"
#include "framework/CResourceException.h"
#include "framework/CWaitCursor.h"
#include "framework/CWinApp.h"
#include "framework/ScopedClipboard.h"
#include "framework/ScopedGlobalLock.h"
#include "framework/ScopedSelection.h"
#include "framework/UniqueHandle.h"
#include "viewer/ClipboardMemory.h"
#include "viewer/CFindBox.h"
#include "viewer/COffscreenDC.h"
#include "viewer/CSearchProgressBox.h"
#include "viewer/CSearchWorker.h"
#include "viewer/GetWheelScrollLines.h"
#include "viewer/WrapSetting.h"
#include "viewer/UiLanguage.h"
#include "viewer/modes/CAsciiMode.h"
#include "viewer/modes/CBinaryMode.h"
#include "viewer/modes/CCodePageMode.h"
#include "viewer/modes/CUnicodeMode.h"
#include "viewer/modes/CUtf8Mode.h"
#include "viewer/modes/ClipboardText.h"

namespace {

constexpr int kHorzPage = 15;  // characters per horizontal page, whatever the bar's page
constexpr int kWheelDelta = 120;
// The horizontal range when some row is wider than the window: never less than this, and
// a few columns past the widest row's end, so that its last character is seen whole.
constexpr LONGLONG kHorzFloor = 150;
constexpr LONGLONG kHorzSlack = 2;

struct DropTraits {
    using Type = HDROP;
    static Type Invalid() noexcept { return nullptr; }
    static bool IsValid(Type h) noexcept { return h != nullptr; }
    static void Close(Type h) noexcept { ::DragFinish(h); }
};
using ScopedDrop = UniqueHandle<DropTraits>;

}  // namespace

BEGIN_MESSAGE_MAP(CBFViewCtrl, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_DROPFILES()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_SIZING()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_SETCURSOR()
    ON_WM_GETDLGCODE()
    ON_WM_KEYDOWN()
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
    ON_COMMAND_RANGE(ID_VIEW_COPY, ID_VIEW_LAST, OnViewCommand)
END_MESSAGE_MAP()

CBFViewCtrl::CBFViewCtrl()
    : m_nPointSize(10),
      m_nWheelScrollLines(3),
      m_nDisplayType(DISPLAY_ASCII),
      m_bSelecting(FALSE),
      m_pMode(nullptr) {
    RegisterWindowClass();
    m_settings.SetFont(&m_font);
    m_rowWidths.SetFont(&m_font);
    m_bWrap = WrapSetting::Read();
    m_nWheelScrollLines = GetWheelScrollLines();
    m_strTooBigPrompt =
        "Selected text is to big for the clipboard!\rDo you want to save it to a file instead ?";
}

CBFViewCtrl::~CBFViewCtrl() {
    DestroyAttachedWindow();
    delete m_pMode;
    m_pMode = nullptr;
}

BOOL CBFViewCtrl::RegisterWindowClass() {
    const HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    if (::GetClassInfoA(hInst, BFVIEWCTRL_CLASSNAME, &wc)) return TRUE;

    wc = {};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;  // the object attaches itself by subclassing
    wc.hInstance = hInst;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    wc.lpszClassName = BFVIEWCTRL_CLASSNAME;
    if (!AfxRegisterClass(&wc)) AfxThrowResourceException();
    return TRUE;
}

BOOL CBFViewCtrl::PreCreateWindow(CREATESTRUCTA& cs) {
    cs.style |= WS_BORDER | WS_HSCROLL | WS_VSCROLL;
    return CWnd::PreCreateWindow(cs);
}

int CBFViewCtrl::OnCreate(LPCREATESTRUCTA pCreateStruct) {
    if (CWnd::OnCreate(pCreateStruct) == -1) return -1;
    DragAcceptFiles(TRUE);
    SetViewFont("Courier New", 10);
    ShowNothing(FALSE);
    return 0;
}

// A dialog's control: the template decides its style, and it takes no dropped files.
void CBFViewCtrl::PreSubclassWindow() {
    SetViewFont("Courier New", 10);
    CWnd::PreSubclassWindow();
    ShowNothing(FALSE);
}

void CBFViewCtrl::ShowNothing(BOOL bNow) {
    delete m_pMode;
    m_pMode = nullptr;
    if (!IsWindow()) return;
    if (m_bSelecting) {
        ::ReleaseCapture();
        m_bSelecting = FALSE;
    }
    SetScrollRange(SB_HORZ, 0, 0, TRUE);
    m_nHorzMax = 0;
    SetScrollRange(SB_VERT, 0, 0, TRUE);
    Invalidate(TRUE);
    if (bNow) UpdateWindow();
}

BOOL CBFViewCtrl::CloseIfReadFailed(BOOL bNow) {
    if (!m_file.ReadFailed()) return FALSE;
    m_file.Close();
    ShowNothing(bNow);
    return TRUE;
}

// ---- opening ----

BOOL CBFViewCtrl::OpenFile(const CString& strPath, short nType, BOOL bRedraw) {
    if (!IsWindow()) return FALSE;
    // A search reads the file shown: it ends before that file goes.
    StopSearch();
    // An encoding chosen for a file holds when that file is opened again (a reload).
    const bool bSameFile = m_strFilePath.GetLength() > 0 && ::lstrcmpiA(m_strFilePath, strPath) == 0;
    // What the last file showed must not stay on screen under a failed opening.
    if (!m_file.Open(strPath)) {
        ShowNothing(TRUE);
        return FALSE;
    }
    m_strFilePath = strPath;
    if (!bSameFile) m_nChosenType = 0;
    if (!MakeModeFor(nType != 0 ? nType : m_nChosenType)) return FALSE;
    m_pMode->LoadLines(nullptr, 0, 0);
    if (CloseIfReadFailed()) return FALSE;
    m_pMode->SetScrollRanges();
    m_pMode->UpdateScrollPos();
    UpdateHorzRange();
    if (bRedraw) Invalidate(TRUE);
    NotifyParent(BFVN_CONTENTCHANGED);
    return TRUE;
}

BOOL CBFViewCtrl::SetEncoding(short nType) {
    if (!IsWindow() || !m_file.IsOpen()) return FALSE;
    StopSearch();
    const LONGLONG nTop = TopRowOffset();
    const bool bSelected = m_pMode && m_pMode->HasSelection();
    const LONGLONG nSelStart = bSelected ? m_pMode->SelStart() - 1 : 0;
    const LONGLONG nSelEnd = bSelected ? m_pMode->SelEnd() - 1 : 0;
    m_nChosenType = nType;
    // Detection and the signature read the file's first bytes, wherever the view has slid to.
    if (!m_file.SlideTo(0)) {
        ShowNothing(TRUE);
        return FALSE;
    }
    if (!MakeModeFor(nType)) return FALSE;
    // On the new encoding's grid: a UTF-16 row starts on a unit after the signature.
    LONGLONG nFirst = nTop < m_pMode->SignatureSize() ? 0 : nTop;
    const LONGLONG nUnit = m_pMode->GetUnitSize() > 1 ? m_pMode->GetUnitSize() : 1;
    if (nFirst > 0) nFirst -= (nFirst - m_pMode->SignatureSize()) % nUnit;
    if (nFirst == 0 || !m_pMode->ScrollToPosition(nFirst + 1)) m_pMode->LoadLines(nullptr, 0, 0);
    if (CloseIfReadFailed()) return FALSE;
    if (bSelected) m_pMode->SetSelection(nSelStart, nSelEnd);
    m_pMode->SetScrollRanges();
    m_pMode->UpdateScrollPos();
    m_nHorzMax = -1;
    SetScrollPos(SB_HORZ, 0, FALSE);
    UpdateHorzRange();
    Invalidate(TRUE);
    NotifyParent(BFVN_CONTENTCHANGED);
    return TRUE;
}

BOOL CBFViewCtrl::MakeModeFor(short nType) {
    int nSignature = kMarkInView;
    if (nType != 0) {
        m_nDisplayType = nType;
    } else {
        const DetectedType found = DetectDisplayType();
        m_nDisplayType = found.nType;
        nSignature = found.wBomSize;
    }
    if (!CreateDisplayMode(m_nDisplayType, nSignature)) {
        ShowNothing(TRUE);
        return FALSE;
    }
    UpdateModeMetrics();
    UpdateWrapWidth();
    return TRUE;
}

// The system's signature test is the one call made here; the rules are TypeDetection's.
DetectedType CBFViewCtrl::DetectDisplayType() {
    const DWORD nView = m_file.View() ? m_file.ViewLength() : 0;
    const DWORD n = nView < TypeDetection::kSampleSize ? nView : TypeDetection::kSampleSize;
    short nSignature = 0;
    // Only the two signature tests: does the sample begin FF FE or FE FF.
    int nFlags = IS_TEXT_UNICODE_SIGNATURE | IS_TEXT_UNICODE_REVERSE_SIGNATURE;
    const BOOL bUnicode = n > 0 && ::IsTextUnicode(m_file.View(), static_cast<int>(n), &nFlags);
    // The system may answer FALSE for the reversed signature while it reports the flag.
    if (n > 0 && (bUnicode || (nFlags & IS_TEXT_UNICODE_REVERSE_SIGNATURE)))
        nSignature = (nFlags & IS_TEXT_UNICODE_REVERSE_SIGNATURE) ? DISPLAY_UNICODE_BE : DISPLAY_UNICODE;
    const bool bViewEndsFile = m_file.ViewStart() + static_cast<LONGLONG>(nView) == m_file.FileSize();
    return TypeDetection::Detect(m_file.View(), nView, bViewEndsFile, nSignature,
                                 TypeDetection::ExtensionOf(m_strFilePath));
}

// A mode of another encoding is one class and one line here.
CViewMode* CBFViewCtrl::CreateDisplayMode(int nType, int nSignature) {
    delete m_pMode;
    m_pMode = nullptr;
    const BYTE* pView = m_file.View();
    const DWORD nView = pView ? m_file.ViewLength() : 0;
    auto mark = [&](WORD wInView) { return static_cast<WORD>(nSignature == kMarkInView ? wInView : nSignature); };
    CViewMode* pMode = nullptr;
    switch (nType) {
    case DISPLAY_ASCII:
        pMode = new (std::nothrow) CAsciiMode(this, &m_file, mark(0), &m_settings);
        break;
    case DISPLAY_OEM437:
        pMode = new (std::nothrow) CCodePageMode(437, this, &m_file, mark(0), &m_settings);
        break;
    case DISPLAY_SHIFTJIS:
        pMode = new (std::nothrow) CCodePageMode(932, this, &m_file, mark(0), &m_settings);
        break;
    case DISPLAY_UNICODE:
        pMode = new (std::nothrow) CUnicodeMode(this, &m_file, mark(CUnicodeMode::MarkAt(pView, nView)), &m_settings);
        break;
    case DISPLAY_UTF8:
        pMode = new (std::nothrow) CUtf8Mode(this, &m_file, mark(CUtf8Mode::MarkAt(pView, nView)), &m_settings);
        break;
    case DISPLAY_BINARY:
        if (auto* pBinary = new (std::nothrow) CBinaryMode(this, &m_file, mark(0), &m_settings)) {
            pBinary->SetBytesPerLine(80);
            pMode = pBinary;
        }
        break;
    default:
        break;
    }
    m_pMode = pMode;
    return m_pMode;
}

LRESULT CBFViewCtrl::NotifyParent(UINT nCode) {
    NMHDR hdr = {};
    return SendNotify(hdr, nCode);
}

LRESULT CBFViewCtrl::SendNotify(NMHDR& hdr, UINT nCode) {
    hdr.hwndFrom = m_hWnd;
    hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    hdr.code = nCode;
    HWND hTarget = ::GetWindow(m_hWnd, GW_OWNER);
    if (!hTarget) hTarget = ::GetParent(m_hWnd);
    if (!hTarget || !::IsWindow(hTarget)) return 0;
    return ::SendMessageA(hTarget, WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
}

// ---- font and colours ----

UINT CBFViewCtrl::VisibleLineCount() const {
    CRect rc;
    if (m_hWnd) GetClientRect(rc);
    const UINT nHeight = rc.Height() > 0 ? static_cast<UINT>(rc.Height()) : 0;
    // A font without metrics must not divide by zero: every pixel row is then a line.
    const UINT nLine = m_settings.LineHeight() > 0 ? m_settings.LineHeight() : 1;
    return nHeight / nLine + 1;
}

void CBFViewCtrl::UpdateModeMetrics() {
    if (m_pMode) m_pMode->SetVisibleLines(VisibleLineCount());
}

LONGLONG CBFViewCtrl::VisibleColumns() const {
    CRect rc;
    if (m_hWnd) GetClientRect(rc);
    const LONGLONG nWidth = static_cast<LONGLONG>(rc.Width()) - (m_pMode ? m_pMode->LeftMargin() : 0);
    const LONGLONG nChar = m_settings.CharWidth();
    return nChar > 0 && nWidth > nChar ? nWidth / nChar : 1;
}

void CBFViewCtrl::UpdateHorzRange() {
    if (!m_pMode || !IsWindow()) return;
    const LONGLONG nWidest = m_pMode->WidestRow();
    const LONGLONG nColumns = VisibleColumns();
    LONGLONG nMax = 0;
    if (m_pMode->IsWrapping()) {
        // Wrapped rows all fit: a column scrolled to before stays no more.
        SetScrollPos(SB_HORZ, 0, FALSE);
    } else if (nWidest > nColumns) {
        nMax = nWidest - nColumns + kHorzSlack;
        if (nMax < kHorzFloor) nMax = kHorzFloor;
        if (nMax > INT_MAX) nMax = INT_MAX;
    }
    // Redrawing a bar costs far more than a paint of the text: a range already set stays.
    if (nMax == m_nHorzMax) return;
    m_nHorzMax = static_cast<int>(nMax);
    SetScrollRange(SB_HORZ, 0, m_nHorzMax, TRUE);
}

void CBFViewCtrl::SetViewFont(LPCSTR pszFaceName, int nPointSize) {
    CClientDC dc(this);
    m_font.SetFaceName(pszFaceName);
    m_nPointSize = nPointSize;
    m_font.SetHeight(-::MulDiv(m_nPointSize, dc.GetDeviceCaps(LOGPIXELSY), 72));
    Remeasure();
}

void CBFViewCtrl::UpdateLineHeight() {
    CClientDC dc(this);
    ScopedSelection font(dc, m_font.GetSafeHandle());
    TEXTMETRICA tm = {};
    if (dc.GetTextMetrics(&tm))
        m_settings.SetMetrics(static_cast<UINT>(tm.tmHeight + tm.tmExternalLeading),
                              tm.tmAveCharWidth > 0 ? static_cast<UINT>(tm.tmAveCharWidth) : 0);
}

// The rows were loaded for the old line height: as many as it fitted on screen.
void CBFViewCtrl::Remeasure() {
    UpdateLineHeight();
    UpdateModeMetrics();
    m_rowWidths.SetFont(&m_font);
    if (!m_pMode || !IsWindow()) return;
    if (m_pMode->IsWrapping()) {
        // Other widths break the rows elsewhere.
        Rewrap();
    } else {
        m_pMode->LoadLines(nullptr, m_pMode->TopLine(), m_pMode->VisibleLines());
    }
    if (CloseIfReadFailed()) return;
    m_pMode->SetScrollRanges();
    m_pMode->UpdateScrollPos();
    UpdateHorzRange();
    Invalidate(TRUE);
}

// ---- word wrap ----

int CBFViewCtrl::WrapWidth() const {
    CRect rc;
    if (m_hWnd) GetClientRect(rc);
    // A pixel to spare on the right: the tab stops of the drawing start at the margin.
    const int nWidth = rc.Width() - (m_pMode ? m_pMode->LeftMargin() : 0) - 1;
    return nWidth > 1 ? nWidth : 1;
}

bool CBFViewCtrl::UpdateWrapWidth() {
    const bool bWas = m_settings.WrapWidths() != nullptr;
    const int nOldWidth = m_settings.WrapWidth();
    if (m_bWrap)
        m_settings.SetWrap(&m_rowWidths, WrapWidth());
    else
        m_settings.SetWrap(nullptr, 0);
    return bWas != m_bWrap || (m_bWrap && nOldWidth != m_settings.WrapWidth());
}

void CBFViewCtrl::Rewrap() {
    if (!m_pMode || !m_pMode->CanWrap()) return;
    m_pMode->ScrollToPosition(TopRowOffset() + 1);
}

void CBFViewCtrl::SetWordWrap(BOOL bWrap) {
    if ((bWrap != FALSE) == m_bWrap) return;
    // The top row's byte is read under the old breaks.
    const LONGLONG nTop = TopRowOffset();
    m_bWrap = bWrap != FALSE;
    UpdateWrapWidth();
    if (!m_pMode || !IsWindow() || !m_pMode->CanWrap()) return;
    m_pMode->ScrollToPosition(nTop + 1);
    if (CloseIfReadFailed()) return;
    m_pMode->SetScrollRanges();
    m_pMode->UpdateScrollPos();
    UpdateHorzRange();
    Invalidate(TRUE);
}

void CBFViewCtrl::ChooseViewFont() {
    if (!IsWindow()) return;
    m_font.RunFontDialog(this);
    Remeasure();
    Invalidate(TRUE);
}

void CBFViewCtrl::SetColors(COLORREF crText, COLORREF crBack, COLORREF crSelText,
                            COLORREF crSelBack, BOOL bRedraw) {
    m_settings.SetColors(crText, crBack, crSelText, crSelBack);
    if (bRedraw && m_pMode && IsWindow()) Invalidate(TRUE);
}

// ---- scrolling ----

BOOL CBFViewCtrl::MoveAndShow(BOOL (CViewMode::*pfnMove)()) {
    if (!m_pMode) return FALSE;
    const BOOL bMoved = (m_pMode->*pfnMove)();
    if (CloseIfReadFailed() || !bMoved) return FALSE;
    m_pMode->UpdateScrollPos();
    UpdateHorzRange();
    Invalidate(TRUE);
    return TRUE;
}

void CBFViewCtrl::LineDown() { MoveAndShow(&CViewMode::LineDown); }
void CBFViewCtrl::LineUp() { MoveAndShow(&CViewMode::LineUp); }
void CBFViewCtrl::PageDown() { MoveAndShow(&CViewMode::PageDown); }
void CBFViewCtrl::PageUp() { MoveAndShow(&CViewMode::PageUp); }
void CBFViewCtrl::ScrollToTop() { MoveAndShow(&CViewMode::ScrollToTop); }
void CBFViewCtrl::ScrollToBottom() { MoveAndShow(&CViewMode::ScrollToBottom); }

void CBFViewCtrl::UpdateScrollPos() {
    if (m_pMode) m_pMode->UpdateScrollPos();
}

void CBFViewCtrl::OnHScroll(UINT nSBCode, UINT, CWnd*) {
    SCROLLINFO si = {};
    if (!GetScrollInfo(SB_HORZ, &si, SIF_ALL)) return;
    int nPos = si.nPos;
    switch (nSBCode) {
    case SB_LINELEFT:
        if (nPos > si.nMin) --nPos;
        break;
    case SB_LINERIGHT:
        if (nPos < si.nMax) ++nPos;
        break;
    case SB_PAGELEFT:
        nPos = nPos < kHorzPage ? 0 : nPos - kHorzPage;
        break;
    case SB_PAGERIGHT:
        nPos = nPos + kHorzPage >= si.nMax ? si.nMax : nPos + kHorzPage;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        nPos = si.nTrackPos;
        break;
    case SB_LEFT:
        nPos = si.nMin;
        break;
    case SB_RIGHT:
        nPos = si.nMax;
        break;
    default:
        return;
    }
    si.fMask = SIF_ALL;
    si.nPos = nPos;
    SetScrollInfo(SB_HORZ, &si, TRUE);
    Invalidate(TRUE);
}

// The box is always put where the display mode says the view is, not where it was dropped.
void CBFViewCtrl::OnVScroll(UINT nSBCode, UINT, CWnd*) {
    SCROLLINFO si = {};
    if (!GetScrollInfo(SB_VERT, &si, SIF_ALL)) {
        Default();
        return;
    }
    switch (nSBCode) {
    case SB_LINEUP:
        LineUp();
        break;
    case SB_LINEDOWN:
        LineDown();
        break;
    case SB_PAGEUP:
        PageUp();
        break;
    case SB_PAGEDOWN:
        PageDown();
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        if (si.nTrackPos >= 0 && m_pMode) {
            const BOOL bMoved = m_pMode->ScrollToThumb(static_cast<UINT>(si.nTrackPos));
            if (!CloseIfReadFailed() && bMoved) {
                UpdateHorzRange();
                Invalidate(TRUE);
            }
        }
        break;
    case SB_TOP:
        ScrollToTop();
        break;
    case SB_BOTTOM:
        ScrollToBottom();
        break;
    default:
        return;
    }
    UpdateScrollPos();
}

// The moves happen when the posted messages arrive, one line or page each.
BOOL CBFViewCtrl::OnMouseWheel(UINT, short zDelta, CPoint) {
    LONGLONG n;
    WPARAM nBack, nForth;
    if (m_nWheelScrollLines == WHEEL_PAGESCROLL) {
        n = zDelta / kWheelDelta;
        nBack = SB_PAGEUP;
        nForth = SB_PAGEDOWN;
    } else {
        n = static_cast<LONGLONG>(zDelta) * m_nWheelScrollLines / kWheelDelta;
        nBack = SB_LINEUP;
        nForth = SB_LINEDOWN;
    }
    const WPARAM nCode = n > 0 ? nBack : nForth;
    // However large the system's setting, a full queue ends the posting.
    for (LONGLONG i = n > 0 ? n : -n; i > 0; --i)
        if (!PostMessage(WM_VSCROLL, nCode, 0)) break;
    return static_cast<BOOL>(Default());
}

// ---- painting ----

void CBFViewCtrl::OnPaint() {
    CPaintDC dc(this);
    // The off-screen DC starts in the target's background colour: the one fill of the area.
    dc.SetBkColor(m_pMode ? m_settings.Back() : RGB(255, 255, 255));
    COffscreenDC mem(&dc, &m_bmpPaint, &m_dcPaint);
    DrawContents(&mem);
    // The rows drawn from a lost view are zeros, not the file: the background goes out instead.
    if (CloseIfReadFailed(FALSE)) {
        CRect rc;
        GetClientRect(rc);
        mem.FillSolidRect(rc, RGB(255, 255, 255));
    }
}

BOOL CBFViewCtrl::OnEraseBkgnd(CDC*) { return TRUE; }

// The font stays selected: the off-screen DC puts its own back when the paint ends.
void CBFViewCtrl::DrawContents(CDC* pDC) {
    if (!pDC) return;
    SCROLLINFO si = {};
    const int nFirstColumn = GetScrollInfo(SB_HORZ, &si, SIF_ALL) ? si.nPos : 0;
    if (m_font.GetSafeHandle()) pDC->SelectObject(&m_font);
    if (m_pMode) m_pMode->Draw(pDC, nFirstColumn);
}

void CBFViewCtrl::OnSize(UINT, int, int) {
    Default();
    if (!m_pMode) return;
    UpdateModeMetrics();
    if (UpdateWrapWidth() && m_pMode->IsWrapping())
        Rewrap();
    else
        m_pMode->LoadLines(nullptr, m_pMode->TopLine(), m_pMode->VisibleLines());
    // A view lost while the rows were filled shows the background at once, not at a later paint.
    if (!CloseIfReadFailed()) UpdateHorzRange();
}

void CBFViewCtrl::OnSizing(UINT, LPRECT) { Default(); }

// ---- mouse and keys ----

void CBFViewCtrl::OnLButtonDown(UINT, CPoint point) {
    SetFocus();
    if (m_pMode) {
        SetCapture();
        m_bSelecting = TRUE;
        m_pMode->BeginSelection(point);
        CloseIfReadFailed();
    }
    Default();
}

void CBFViewCtrl::OnMouseMove(UINT, CPoint point) {
    if (m_bSelecting && m_pMode) {
        m_pMode->ExtendSelection(point);
        if (!CloseIfReadFailed()) Invalidate(TRUE);
    }
    Default();
}

void CBFViewCtrl::OnLButtonUp(UINT, CPoint point) {
    ::ReleaseCapture();
    if (m_bSelecting) {
        if (m_pMode) m_pMode->EndSelection(point);
        if (!CloseIfReadFailed()) Invalidate(TRUE);
    }
    m_bSelecting = FALSE;
    Default();
}

void CBFViewCtrl::OnLButtonDblClk(UINT, CPoint) { Default(); }

BOOL CBFViewCtrl::OnSetCursor(CWnd*, UINT nHitTest, UINT) {
    if (nHitTest == HTCLIENT) {
        ::SetCursor(::LoadCursor(nullptr, IDC_IBEAM));
        return TRUE;
    }
    return static_cast<BOOL>(Default());
}

UINT CBFViewCtrl::OnGetDlgCode() { return DLGC_WANTARROWS; }

// Navigation acts alike with or without Ctrl or Shift; Shift alone does nothing.
void CBFViewCtrl::OnKeyDown(UINT nChar, UINT, UINT) {
    const bool bControl = ::GetKeyState(VK_CONTROL) < 0;
    if (nChar == VK_F3) {
        FindAgain(::GetKeyState(VK_SHIFT) >= 0);
        return;
    }
    if (nChar == VK_ESCAPE && IsSearching()) {
        StopSearch();
        return;
    }
    if (bControl && (nChar == 'F' || nChar == 'G')) {
        if (nChar == 'F')
            ShowFindBox();
        else
            ShowGoToBox();
        return;
    }
    switch (nChar) {
    case VK_DOWN:
        LineDown();
        break;
    case VK_UP:
        LineUp();
        break;
    case VK_NEXT:
        PageDown();
        break;
    case VK_PRIOR:
        PageUp();
        break;
    case VK_HOME:
        ScrollToTop();
        break;
    case VK_END:
        ScrollToBottom();
        break;
    case VK_SHIFT:
        return;
    default:
        break;
    }
    if (bControl) {
        if (nChar == VK_INSERT || nChar == 'C') {
            CopySelection();
            return;
        }
        if (nChar == 'A') SetSelection(0, 0, 0xFFFFFFFF, -1);
    }
    Default();
}

BOOL CBFViewCtrl::SetSelection(DWORD dwStartLow, LONG lStartHigh, DWORD dwEndLow, LONG lEndHigh) {
    if (!m_pMode) return FALSE;
    const LONGLONG nStart = static_cast<LONGLONG>((static_cast<ULONGLONG>(static_cast<DWORD>(lStartHigh)) << 32) | dwStartLow);
    const LONGLONG nEnd = static_cast<LONGLONG>((static_cast<ULONGLONG>(static_cast<DWORD>(lEndHigh)) << 32) | dwEndLow);
    const BOOL bOk = m_pMode->SetSelection(nStart, nEnd);
    Invalidate(TRUE);
    return bOk;
}

// ---- dropped files ----

void CBFViewCtrl::OnDropFiles(HDROP hDrop) {
    ScopedDrop drop(hDrop);
    const UINT nLength = ::DragQueryFileA(hDrop, 0, nullptr, 0);
    if (nLength == 0) return;  // nothing dropped, or not a drop block
    std::vector<char> name(nLength + 2, '\0');
    if (::DragQueryFileA(hDrop, 0, name.data(), nLength + 2) == 0) return;
    drop.Reset();
    m_strFilePath = name.data();
    OpenFile(m_strFilePath, 0, TRUE);
}

// ---- clipboard ----

namespace {

// The text is made before the clipboard is touched, so a failed allocation leaves the
// user's clipboard as it was.
BOOL PutOnClipboard(HWND hOwner, UINT nFormat, ScopedGlobal& hText) {
    ScopedClipboard clipboard(hOwner);
    if (!clipboard.IsOpen() || !::EmptyClipboard()) return FALSE;
    if (!::SetClipboardData(nFormat, hText.Get())) return FALSE;
    hText.Release();  // the clipboard owns it now
    return TRUE;
}

}  // namespace

BOOL CBFViewCtrl::CopyToClipboard(const char* pData, int nCount) {
    if (!pData || nCount <= 0) return FALSE;
    return PutText(CF_TEXT, reinterpret_cast<const BYTE*>(pData), nCount, true);
}

BOOL CBFViewCtrl::CopyToClipboardUnicode(const char* pData, int nCount) {
    if (!pData || nCount < 2) return FALSE;
    return PutText(CF_UNICODETEXT, reinterpret_cast<const BYTE*>(pData), nCount, true);
}

BOOL CBFViewCtrl::PutModeText(const BYTE* pData, int nCount, LONGLONG nFirst) {
    const size_t nBytes = static_cast<size_t>(nCount);
    const SIZE_T nBlock = m_pMode->ClipboardSize(pData, nBytes, nFirst);
    if (nBlock == 0) return TRUE;  // nothing but the signature
    CWaitCursor wait;
    ScopedGlobal hText(ClipboardMemory::Allocate(nBlock));
    if (!hText) return FALSE;
    {
        ScopedGlobalLock lock(hText.Get());
        if (!lock.Get()) return FALSE;
        m_pMode->FillClipboard(lock.Get(), pData, nBytes, nFirst);
    }
    if (m_file.ReadFailed()) return FALSE;
    return PutOnClipboard(m_hWnd, m_pMode->ClipboardFormat(), hText);
}

// The block is filled before the clipboard is touched: a failed allocation, or bytes of a view
// whose reads failed meanwhile, leave the user's clipboard as it was.
BOOL CBFViewCtrl::PutText(UINT nFormat, const BYTE* pData, int nCount, bool bSignature) {
    const size_t nBytes = static_cast<size_t>(nCount);
    const SIZE_T nBlock = nFormat == CF_UNICODETEXT
                              ? (ClipboardText::UnicodeUnits(nBytes, pData, bSignature) + 1) * sizeof(WCHAR)
                              : ClipboardText::AnsiSize(nBytes);
    CWaitCursor wait;
    ScopedGlobal hText(ClipboardMemory::Allocate(nBlock));
    if (!hText) return FALSE;
    {
        ScopedGlobalLock lock(hText.Get());
        if (!lock.Get()) return FALSE;
        if (nFormat == CF_UNICODETEXT)
            ClipboardText::FillUnicode(static_cast<std::uint16_t*>(lock.Get()), pData, nBytes, bSignature);
        else
            ClipboardText::FillAnsi(static_cast<char*>(lock.Get()), reinterpret_cast<const char*>(pData), nBytes);
    }
    if (m_file.ReadFailed()) return FALSE;
    return PutOnClipboard(m_hWnd, nFormat, hText);
}

// ---- copy command ----

BOOL CBFViewCtrl::CopySelection() {
    if (!m_pMode) return FALSE;
    if (m_pMode->SelEnd() - m_pMode->SelStart() == 0) return TRUE;

    BOOL bResult = TRUE;
    const BYTE* pData = nullptr;
    LONGLONG nFirst = 0, nLength = 0;
    int nCount = 0;
    if (m_pMode->GetSelectedRange(&nFirst, &nLength)) {
        m_pMode->ToCopyGrid(&nFirst, &nLength);
        nCount = m_pMode->ReadRange(nFirst, nLength, &pData);
    }
    if (nCount == -1) {
        if (AfxMessageBox(m_strTooBigPrompt, MB_YESNO) != IDYES) {
            bResult = FALSE;
        } else {
            CFileDialog dlg(FALSE, "txt", "Unknown.txt", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
            if (dlg.DoModal() == IDOK) SaveSelectionAs(dlg.GetPathName());
        }
    } else if (nCount > 0 && pData) {
        PutModeText(pData, nCount, nFirst);
        if (CloseIfReadFailed()) bResult = FALSE;
    }
    // The modal loops above may have run an OpenFile: release through the mode there is now.
    if (m_pMode) m_pMode->FreeSelectionText();
    return bResult;
}

// The target would be truncated before the source is read: refused, with a word to the user.
BOOL CBFViewCtrl::SaveSelectionAs(const CString& strTarget) {
    if (!m_pMode) return FALSE;
    if (CFileRange::IsSameFile(strTarget, m_file.GetPath())) {
        AfxMessageBox(UiText(UiTextId::SaveOverShownFile), MB_OK);
        return FALSE;
    }
    return m_pMode->SaveSelection(strTarget);
}
