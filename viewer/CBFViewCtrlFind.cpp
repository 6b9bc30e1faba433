// Find and go to. The searches run on a worker thread through a mapped window of their own,
// so that the control paints, scrolls and answers Escape while a large file is read.

#include <climits>
#include <cstdio>
#include <new>
#include <vector>

#include "framework/AfxMessageBox.h"
#include "framework/CClientDC.h"
#include "framework/CRect.h"
#include "framework/ScopedSelection.h"
#include "viewer/CBFViewCtrl.h"
#include "viewer/CFindBox.h"
#include "viewer/CGoToBox.h"
#include "viewer/CSearchProgressBox.h"
#include "viewer/CSearchWorker.h"
#include "viewer/UiLanguage.h"
#include "viewer/modes/CViewMode.h"
#include "viewer/modes/FindFoldTables.h"
#include "viewer/modes/GoToPlace.h"
#include "viewer/modes/TextFind.h"
#include "viewer/modes/Utf8Text.h"

namespace {

constexpr UINT kSearchEnded = WM_USER + 0x150;
constexpr UINT_PTR kProgressTimer = 0x5EA7;
constexpr UINT kProgressTickMs = 100;
// The first tick past this shows the progress: within 300 ms of the start.
constexpr DWORD kProgressDelayMs = 190;
// Columns left of a match scrolled into view, so that it is seen with what precedes it.
constexpr LONGLONG kColumnsBefore = 4;

enum class Encoded { Ok, Empty, NotInEncoding, BadHex };

// The text in a code page; a character the code page lacks makes it unfindable there.
Encoded ToCodePage(UINT nCodePage, const std::wstring& str, std::vector<uint8_t>& out) {
    if (str.empty()) return Encoded::Empty;
    if (str.size() > TextFind::kMaxNeedle) return Encoded::NotInEncoding;
    const int nChars = static_cast<int>(str.size());
    const DWORD dwFlags = nCodePage == CP_UTF8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL bDefault = FALSE;
    BOOL* pDefault = nCodePage == CP_UTF8 ? nullptr : &bDefault;
    const int n = ::WideCharToMultiByte(nCodePage, dwFlags, str.data(), nChars, nullptr, 0, nullptr, pDefault);
    if (n <= 0 || bDefault) return Encoded::NotInEncoding;
    out.resize(static_cast<size_t>(n));
    if (::WideCharToMultiByte(nCodePage, dwFlags, str.data(), nChars, reinterpret_cast<char*>(out.data()), n,
                              nullptr, pDefault) != n ||
        bDefault)
        return Encoded::NotInEncoding;
    return Encoded::Ok;
}

// The query in the display mode's own bytes, with the fold that mode's letters need.
Encoded MakeNeedle(const FindQuery& query, short nDisplayType, FindNeedle& needle) {
    needle = FindNeedle();
    if (query.strText.empty()) return Encoded::Empty;
    switch (nDisplayType) {
    case DISPLAY_UNICODE:
        if (query.strText.size() > TextFind::kMaxNeedle / 2) return Encoded::NotInEncoding;
        for (const wchar_t w : query.strText) {
            needle.bytes.push_back(static_cast<uint8_t>(w & 0xFF));
            needle.bytes.push_back(static_cast<uint8_t>((w >> 8) & 0xFF));
        }
        needle.nUnit = 2;
        if (!query.bMatchCase) {
            needle.fold = FindNeedle::Fold::UnitTable;
            needle.pUnitFold = FindFoldTables::Utf16Units();
        }
        return Encoded::Ok;
    case DISPLAY_UTF8: {
        const Encoded e = ToCodePage(CP_UTF8, query.strText, needle.bytes);
        if (!query.bMatchCase) needle.fold = FindNeedle::Fold::Utf8Latin1;
        return e;
    }
    case DISPLAY_BINARY:
        if (query.bHex) {
            std::vector<uint8_t> text;
            if (ToCodePage(CP_ACP, query.strText, text) != Encoded::Ok) return Encoded::BadHex;
            text.push_back(0);
            return FindNeedle::ParseHex(reinterpret_cast<const char*>(text.data()), needle.bytes) ? Encoded::Ok
                                                                                                   : Encoded::BadHex;
        }
        break;
    default:
        break;
    }
    const Encoded e = ToCodePage(CP_ACP, query.strText, needle.bytes);
    if (!query.bMatchCase) {
        needle.fold = FindNeedle::Fold::ByteTable;
        needle.pByteFold = FindFoldTables::AnsiBytes();
    }
    return e;
}

}  // namespace

// ---- find ----

BOOL CBFViewCtrl::StartFind(const FindQuery& query) {
    if (!IsWindow() || !m_pMode || m_pSearch) return FALSE;
    FindNeedle needle;
    switch (MakeNeedle(query, m_nDisplayType, needle)) {
    case Encoded::Empty:
        return FALSE;
    case Encoded::BadHex: {
        AfxMessageBox(UiText(UiTextId::FindBadHex, {query.strText}).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    case Encoded::NotInEncoding:
        // No byte of this file's encoding spells it: not found, without reading the file.
        m_strSearchText = query.strText;
        m_bSeekingLine = false;
        ReportNotFound();
        return TRUE;
    case Encoded::Ok:
        break;
    }
    LONGLONG nFrom = TopRowOffset();
    if (m_pMode->HasSelection()) nFrom = (query.bForward ? m_pMode->m_nSelEnd : m_pMode->m_nSelStart) - 1;

    std::unique_ptr<CSearchWorker> pWorker(new (std::nothrow) CSearchWorker);
    if (!pWorker || !pWorker->StartFind(m_file.GetPath(), needle, nFrom, query.bForward, m_hWnd, kSearchEnded,
                                        ++m_nSearchTag))
        return FALSE;
    m_pSearch = std::move(pWorker);
    m_strSearchText = query.strText;
    m_bSeekingLine = false;
    BeginProgress();
    return TRUE;
}

void CBFViewCtrl::FindAgain(bool bForward) {
    if (m_lastFind.strText.empty()) {
        ShowFindBox();
        return;
    }
    FindQuery query = m_lastFind;
    query.bForward = bForward;
    StartFind(query);
}

LONGLONG CBFViewCtrl::TopRowOffset() const {
    if (!m_pMode) return 0;
    const LONGLONG nPos = m_pMode->DataToPos(m_pMode->Row(m_pMode->m_nTopLine).pStart);
    return nPos > 0 ? nPos - 1 : m_file.m_nViewStart;
}

// ---- go to ----

BOOL CBFViewCtrl::StartGoTo(const CString& strPlace) {
    if (!IsWindow() || !m_pMode || m_pSearch) return FALSE;
    GoToPlace place;
    if (!GoToPlace::Parse(strPlace, m_nDisplayType != DISPLAY_BINARY, place)) return FALSE;
    if (place.kind != GoToPlace::Kind::Line) {
        const LONGLONG nOffset = place.OffsetIn(m_file.m_nFileSize);
        if (nOffset < 0) return FALSE;
        ShowPlace(nOffset, 0, true);
        NotifySearch(SearchOutcome::Found, nOffset, 0);
        return TRUE;
    }
    const unsigned nUnit = m_nDisplayType == DISPLAY_UNICODE ? 2 : 1;
    std::unique_ptr<CSearchWorker> pWorker(new (std::nothrow) CSearchWorker);
    if (!pWorker || !pWorker->StartLineSeek(m_file.GetPath(), place.nValue, nUnit, m_file.m_wBomSize, m_hWnd,
                                            kSearchEnded, ++m_nSearchTag))
        return FALSE;
    m_pSearch = std::move(pWorker);
    m_bSeekingLine = true;
    m_nSeekLine = place.nValue;
    BeginProgress();
    return TRUE;
}

// ---- the running search ----

BOOL CBFViewCtrl::IsSearching() const { return m_pSearch != nullptr; }

void CBFViewCtrl::StopSearch() {
    if (!m_pSearch) return;
    AbandonSearch();
    NotifySearch(SearchOutcome::Cancelled, -1, 0);
}

void CBFViewCtrl::AbandonSearch() {
    if (!m_pSearch) return;
    m_pSearch->Stop();
    m_pSearch.reset();
    EndProgress();
}

void CBFViewCtrl::BeginProgress() {
    m_dwSearchStart = ::GetTickCount();
    ::SetTimer(m_hWnd, kProgressTimer, kProgressTickMs, nullptr);
}

void CBFViewCtrl::EndProgress() {
    if (m_hWnd) ::KillTimer(m_hWnd, kProgressTimer);
    if (m_pProgress) m_pProgress->Close();
    m_pProgress.reset();
}

void CBFViewCtrl::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kProgressTimer) {
        Default();
        return;
    }
    if (!m_pSearch) {
        EndProgress();
        return;
    }
    // The worker's message may have found the queue full: its end is seen here as well.
    if (m_pSearch->HasEnded()) {
        OnSearchEnded(m_nSearchTag);
        return;
    }
    if (!m_pProgress && ::GetTickCount() - m_dwSearchStart >= kProgressDelayMs) {
        std::unique_ptr<CSearchProgressBox> pBox(new (std::nothrow) CSearchProgressBox(this));
        if (pBox && pBox->Open(UiText(m_bSeekingLine ? UiTextId::ProgressCountingLines : UiTextId::ProgressSearching))) m_pProgress = std::move(pBox);
    }
    if (m_pProgress) m_pProgress->SetPercent(m_pSearch->Percent());
}

void CBFViewCtrl::OnSearchEnded(WPARAM nTag) {
    if (!m_pSearch || nTag != m_nSearchTag) return;  // a stopped search's late word
    const CSearchWorker::Outcome outcome = m_pSearch->Wait();
    const LONGLONG nOffset = m_pSearch->Offset();
    const LONGLONG nLength = m_pSearch->Length();
    m_pSearch.reset();
    EndProgress();
    if (!m_pMode) {  // the shown file was lost meanwhile: nothing to select or scroll
        NotifySearch(SearchOutcome::ReadFailed, -1, 0);
        return;
    }

    switch (outcome) {
    case CSearchWorker::Outcome::Found:
        if (!m_bSeekingLine) m_pMode->SetSelection(nOffset, nOffset + nLength);
        ShowPlace(nOffset, nLength, m_bSeekingLine);
        NotifySearch(SearchOutcome::Found, nOffset, nLength);
        return;
    case CSearchWorker::Outcome::NotFound:
        ReportNotFound();
        return;
    case CSearchWorker::Outcome::Cancelled:
        NotifySearch(SearchOutcome::Cancelled, -1, 0);
        return;
    default:
        if (NotifySearch(SearchOutcome::ReadFailed, -1, 0)) return;
        AfxMessageBox(UiText(UiTextId::FindReadStopped), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
}

BOOL CBFViewCtrl::NotifySearch(SearchOutcome outcome, LONGLONG nOffset, LONGLONG nLength) {
    NMBFVSEARCH nm = {};
    nm.outcome = outcome;
    nm.nOffset = nOffset;
    nm.nLength = nLength;
    return SendNotify(nm.hdr, BFVN_SEARCHDONE) != 0;
}

void CBFViewCtrl::ReportNotFound() {
    if (NotifySearch(SearchOutcome::NotFound, -1, 0)) return;
    const std::wstring strText = m_bSeekingLine
                                     ? UiText(UiTextId::FindNoSuchLine, {std::to_wstring(m_nSeekLine)})
                                     : UiText(UiTextId::FindNotFound, {m_strSearchText});
    AfxMessageBox(strText.c_str(), MB_OK | MB_ICONINFORMATION);
}

// ---- bringing a place into view ----

LONGLONG CBFViewCtrl::RowOnScreen(LONGLONG nOffset) const {
    if (!m_pMode) return -1;
    CRect rc;
    GetClientRect(rc);
    const UINT nLine = m_nLineHeight > 0 ? static_cast<UINT>(m_nLineHeight) : 1;
    const UINT nWhole = rc.Height() > 0 && static_cast<UINT>(rc.Height()) >= nLine ? rc.Height() / nLine : 1;
    const LONGLONG nEnd = static_cast<LONGLONG>(m_pMode->m_nTopLine) + nWhole;
    for (LONGLONG i = m_pMode->m_nTopLine; i < nEnd && i <= m_pMode->m_nLastLine; ++i) {
        const LINEINFO& row = m_pMode->Row(i);
        const LONGLONG nPos = m_pMode->DataToPos(row.pStart);
        if (nPos <= 0) continue;
        const LONGLONG nNext = row.pNext ? m_pMode->DataToPos(row.pNext) : nPos + row.nLength;
        // A row owns its bytes up to the next row's start, its line end included.
        if (nOffset >= nPos - 1 && (nOffset < nNext - 1 || (nOffset == nPos - 1 && nNext <= nPos))) return i;
    }
    return -1;
}

void CBFViewCtrl::ShowPlace(LONGLONG nOffset, LONGLONG nLength, bool bJump) {
    if (!m_pMode) return;
    LONGLONG nRow = bJump ? -1 : RowOnScreen(nOffset);
    if (nRow < 0) {
        const BOOL bMoved = nOffset >= m_file.m_nFileSize ? m_pMode->ScrollToBottom()
                                                          : m_pMode->ScrollToPosition(nOffset + 1);
        if (CloseIfReadFailed()) return;
        // A found match gets a few rows of what leads up to it; a go-to is put at the top.
        for (UINT i = 0; bMoved && !bJump && i < m_pMode->m_nVisibleLines / 3; ++i)
            if (!m_pMode->LineUp() || CloseIfReadFailed()) break;
        if (!m_pMode) return;
        m_pMode->UpdateScrollPos();
        nRow = RowOnScreen(nOffset);
    }
    if (nRow >= 0) ShowColumns(nRow, nOffset, nLength);
    Invalidate(TRUE);
}

// Columns count what the modes skip when scrolled sideways: bytes, UTF-16 units for the
// Unicode modes (UTF-8 decoded). A tab counts as one column, as the scrolling does.
void CBFViewCtrl::ShowColumns(LONGLONG nRow, LONGLONG nOffset, LONGLONG nLength) {
    const LINEINFO& row = m_pMode->Row(nRow);
    const LONGLONG nRowStart = m_pMode->DataToPos(row.pStart) - 1;
    if (!row.pStart || nRowStart < 0) return;
    auto column = [&](LONGLONG nAt) -> LONGLONG {
        LONGLONG nBytes = nAt - nRowStart;
        if (nBytes < 0) nBytes = 0;
        if (nBytes > row.nLength) nBytes = row.nLength;
        if (m_nDisplayType == DISPLAY_UTF8)
            return static_cast<LONGLONG>(Utf8Text::Utf16Length(row.pStart, static_cast<size_t>(nBytes)));
        return m_nDisplayType == DISPLAY_UNICODE ? nBytes / 2 : nBytes;
    };
    const LONGLONG nFirst = column(nOffset);
    const LONGLONG nLast = column(nOffset + nLength);

    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    if (!GetScrollInfo(SB_HORZ, &si, SIF_ALL)) return;
    CRect rc;
    GetClientRect(rc);
    LONGLONG nColumns = 1;
    {
        CClientDC dc(this);
        ScopedSelection font(dc, m_font.GetSafeHandle());
        TEXTMETRICA tm = {};
        if (dc.GetTextMetrics(&tm) && tm.tmAveCharWidth > 0) {
            const LONGLONG nWidth = static_cast<LONGLONG>(rc.Width()) - m_pMode->m_nLeftMargin;
            nColumns = nWidth > tm.tmAveCharWidth ? nWidth / tm.tmAveCharWidth : 1;
        }
    }
    if (nFirst >= si.nPos && nLast <= si.nPos + nColumns) return;
    LONGLONG nPos = nFirst > kColumnsBefore ? nFirst - kColumnsBefore : 0;
    if (nLast > nPos + nColumns) nPos = nFirst;  // longer than the screen: its start
    if (nPos > si.nMax) nPos = si.nMax;
    SetScrollPos(SB_HORZ, static_cast<int>(nPos), TRUE);
}

// ---- boxes, keys and the end of the control ----

void CBFViewCtrl::ShowFindBox() {
    if (!IsWindow()) return;
    if (!m_pFindBox) m_pFindBox.reset(new (std::nothrow) CFindBox(this));
    if (m_pFindBox) m_pFindBox->Open();
}

void CBFViewCtrl::ShowGoToBox() {
    if (!IsWindow() || !m_pMode) return;
    CGoToBox box(this);
    box.DoModal();
}

void CBFViewCtrl::OnDestroy() {
    AbandonSearch();
    m_pFindBox.reset();
    Default();
}

LRESULT CBFViewCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kSearchEnded) {
        OnSearchEnded(wParam);
        return 0;
    }
    if (message == WM_GETDLGCODE && m_pSearch) {
        const MSG* pMsg = reinterpret_cast<const MSG*>(lParam);
        if (pMsg && pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) return DLGC_WANTARROWS | DLGC_WANTMESSAGE;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
