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
#include "viewer/modes/FindNeedle.h"
#include "viewer/modes/GoToPlace.h"

namespace {

constexpr UINT kSearchEnded = WM_USER + 0x150;
constexpr UINT_PTR kProgressTimer = 0x5EA7;
constexpr UINT kProgressTickMs = 100;
// The first tick past this shows the progress: within 300 ms of the start.
constexpr DWORD kProgressDelayMs = 190;
// Columns left of a match scrolled into view, so that it is seen with what precedes it.
constexpr LONGLONG kColumnsBefore = 4;

}  // namespace

// ---- find ----

BOOL CBFViewCtrl::StartFind(const FindQuery& query) {
    if (!IsWindow() || !m_pMode || m_pSearch) return FALSE;
    FindNeedle needle;
    switch (m_pMode->MakeNeedle(query.strText, query.bMatchCase, query.bHex && m_pMode->TakesHexNeedle(), needle)) {
    case NeedleFit::Empty:
        return FALSE;
    case NeedleFit::BadHex: {
        AfxMessageBox(UiText(UiTextId::FindBadHex, {query.strText}).c_str(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    case NeedleFit::NotInEncoding:
        // No byte of this file's encoding spells it: not found, without reading the file.
        m_strSearchText = query.strText;
        m_bSeekingLine = false;
        ReportNotFound();
        return TRUE;
    case NeedleFit::Ok:
        break;
    }
    LONGLONG nFrom = TopRowOffset();
    if (m_pMode->HasSelection()) nFrom = (query.bForward ? m_pMode->SelEnd() : m_pMode->SelStart()) - 1;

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
    const LONGLONG nPos = m_pMode->DataToPos(m_pMode->Row(m_pMode->TopLine()).pStart);
    return nPos > 0 ? nPos - 1 : m_file.ViewStart();
}

// ---- go to ----

BOOL CBFViewCtrl::StartGoTo(const CString& strPlace) {
    if (!IsWindow() || !m_pMode || m_pSearch) return FALSE;
    GoToPlace place;
    if (!GoToPlace::Parse(strPlace, m_pMode->CountsLines(), place)) return FALSE;
    if (place.kind != GoToPlace::Kind::Line) {
        const LONGLONG nOffset = place.OffsetIn(m_file.FileSize());
        if (nOffset < 0) return FALSE;
        ShowPlace(nOffset, 0, true);
        NotifySearch(SearchOutcome::Found, nOffset, 0);
        return TRUE;
    }
    const unsigned nUnit = m_pMode->GetUnitSize() > 1 ? static_cast<unsigned>(m_pMode->GetUnitSize()) : 1;
    std::unique_ptr<CSearchWorker> pWorker(new (std::nothrow) CSearchWorker);
    if (!pWorker || !pWorker->StartLineSeek(m_file.GetPath(), place.nValue, nUnit, m_pMode->SignatureSize(), m_hWnd,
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

bool CBFViewCtrl::TakesHexNeedle() const { return m_pMode && m_pMode->TakesHexNeedle(); }

bool CBFViewCtrl::CountsLines() const { return !m_pMode || m_pMode->CountsLines(); }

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
        // The file was cut or lost under the search: the rows on screen may be gone with it.
        // Painting now reads them, and a view that lost them shows the background at once,
        // not after the box or the owner's answer.
        Invalidate(TRUE);
        UpdateWindow();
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
    const UINT nLine = m_settings.LineHeight() > 0 ? m_settings.LineHeight() : 1;
    const UINT nWhole = rc.Height() > 0 && static_cast<UINT>(rc.Height()) >= nLine ? rc.Height() / nLine : 1;
    const LONGLONG nEnd = static_cast<LONGLONG>(m_pMode->TopLine()) + nWhole;
    for (LONGLONG i = m_pMode->TopLine(); i < nEnd && i <= m_pMode->LastLine(); ++i) {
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
        const BOOL bMoved = nOffset >= m_file.FileSize() ? m_pMode->ScrollToBottom()
                                                          : m_pMode->ScrollToPosition(nOffset + 1);
        if (CloseIfReadFailed()) return;
        // A found match gets a few rows of what leads up to it; a go-to is put at the top.
        for (UINT i = 0; bMoved && !bJump && i < m_pMode->VisibleLines() / 3; ++i)
            if (!m_pMode->LineUp() || CloseIfReadFailed()) break;
        if (!m_pMode) return;
        m_pMode->UpdateScrollPos();
        UpdateHorzRange();
        nRow = RowOnScreen(nOffset);
    }
    if (nRow >= 0) ShowColumns(nRow, nOffset, nLength);
    Invalidate(TRUE);
}

// Columns count what the mode skips when scrolled sideways (ColumnOf). A tab counts as one
// column, as the scrolling does.
void CBFViewCtrl::ShowColumns(LONGLONG nRow, LONGLONG nOffset, LONGLONG nLength) {
    const LINEINFO& row = m_pMode->Row(nRow);
    const LONGLONG nRowStart = m_pMode->DataToPos(row.pStart) - 1;
    if (!row.pStart || nRowStart < 0) return;
    auto column = [&](LONGLONG nAt) -> LONGLONG {
        LONGLONG nBytes = nAt - nRowStart;
        if (nBytes < 0) nBytes = 0;
        if (nBytes > row.nLength) nBytes = row.nLength;
        return m_pMode->ColumnOf(row, static_cast<UINT>(nBytes));
    };
    const LONGLONG nFirst = column(nOffset);
    const LONGLONG nLast = column(nOffset + nLength);

    SCROLLINFO si = {};
    si.cbSize = sizeof(si);
    if (!GetScrollInfo(SB_HORZ, &si, SIF_ALL)) return;
    const LONGLONG nColumns = VisibleColumns();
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
