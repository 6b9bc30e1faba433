#include "viewer/CSearchWorker.h"

#include <process.h>

#include <new>

#include "viewer/modes/LineSeek.h"
#include "viewer/modes/PairBoundaries.h"
#include "viewer/modes/TextFind.h"

CSearchWorker::CSearchWorker() = default;

CSearchWorker::~CSearchWorker() { Stop(); }

BOOL CSearchWorker::StartFind(LPCSTR pszPath, const FindNeedle& needle, LONGLONG nFrom, bool bForward,
                              HWND hWnd, UINT nMessage, WPARAM nTag) {
    if (m_thread.IsValid() || !m_source.Open(pszPath)) return FALSE;
    m_needle = needle;
    m_bForward = bForward;
    m_pFind.reset(new (std::nothrow) TextFind(needle, m_source.GetFileSize(), nFrom, bForward));
    return m_pFind && Start(hWnd, nMessage, nTag);
}

BOOL CSearchWorker::StartLineSeek(LPCSTR pszPath, LONGLONG nLine, unsigned nUnit, LONGLONG nTextStart,
                                  HWND hWnd, UINT nMessage, WPARAM nTag) {
    if (m_thread.IsValid() || !m_source.Open(pszPath)) return FALSE;
    m_pSeek.reset(new (std::nothrow) LineSeek(m_source.GetFileSize(), nLine, nUnit, nTextStart));
    return m_pSeek && Start(hWnd, nMessage, nTag);
}

BOOL CSearchWorker::Start(HWND hWnd, UINT nMessage, WPARAM nTag) {
    m_hWnd = hWnd;
    m_nMessage = nMessage;
    m_nTag = nTag;
    m_outcome = Outcome::Running;
    // The C runtime's own start, as the thread runs the runtime's code (operator new included).
    const uintptr_t h = ::_beginthreadex(nullptr, 0, &CSearchWorker::ThreadMain, this, 0, nullptr);
    m_thread.Reset(reinterpret_cast<HANDLE>(h));
    if (m_thread.IsValid()) return TRUE;
    m_outcome = Outcome::NotFound;
    return FALSE;
}

unsigned __stdcall CSearchWorker::ThreadMain(void* pThis) {
    static_cast<CSearchWorker*>(pThis)->Run();
    return 0;
}

void CSearchWorker::Run() {
    Outcome outcome = Outcome::Running;
    while (outcome == Outcome::Running) {
        if (m_bStop.load(std::memory_order_relaxed)) {
            outcome = Outcome::Cancelled;
            break;
        }
        int nPercent;
        if (m_pFind) {
            const TextFind::State s = m_pFind->Step(m_source, CFileFindSource::kSliceBytes);
            nPercent = m_pFind->Percent();
            if (s == TextFind::State::Found && m_needle.bWholePairs &&
                !PairBoundaries::Hold(m_source, m_pFind->MatchOffset(), m_pFind->MatchLength(),
                                      m_source.GetFileSize())) {
                // Inside a double-byte pair: no match. On from the byte after its first
                // (backward: matches that end before its last), without a word to anyone.
                const LONGLONG nFrom = m_bForward ? m_pFind->MatchOffset() + 1
                                                  : m_pFind->MatchOffset() + m_pFind->MatchLength() - 1;
                m_pFind.reset(new (std::nothrow) TextFind(m_needle, m_source.GetFileSize(), nFrom, m_bForward));
                if (!m_pFind) outcome = Outcome::NotFound;
            } else if (s == TextFind::State::Found) {
                outcome = Outcome::Found;
                m_nOffset = m_pFind->MatchOffset();
                m_nLength = m_pFind->MatchLength();
            } else if (s == TextFind::State::NotFound) {
                outcome = Outcome::NotFound;
            } else if (s == TextFind::State::ReadFailed) {
                outcome = Outcome::ReadFailed;
            }
        } else {
            const LineSeek::State s = m_pSeek->Step(m_source, CFileFindSource::kSliceBytes);
            nPercent = m_pSeek->Percent();
            if (s == LineSeek::State::Found) {
                outcome = Outcome::Found;
                m_nOffset = m_pSeek->LineStart();
                m_nLength = 0;
            } else if (s == LineSeek::State::NotFound) {
                outcome = Outcome::NotFound;
            } else if (s == LineSeek::State::ReadFailed) {
                outcome = Outcome::ReadFailed;
            }
        }
        m_nPercent.store(nPercent, std::memory_order_relaxed);
    }
    // Bytes that failed to arrive read as zeros: neither a match in them nor their absence holds.
    if (m_source.ReadFailed() && outcome != Outcome::Cancelled) outcome = Outcome::ReadFailed;
    m_outcome = outcome;
    ::PostMessageA(m_hWnd, m_nMessage, m_nTag, 0);
}

CSearchWorker::Outcome CSearchWorker::Wait() {
    if (m_thread.IsValid()) {
        ::WaitForSingleObject(m_thread.Get(), INFINITE);
        m_thread.Reset();
    }
    return m_outcome;
}

CSearchWorker::Outcome CSearchWorker::Stop() {
    m_bStop.store(true, std::memory_order_relaxed);
    return Wait();
}
