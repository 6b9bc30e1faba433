#include "viewerapp/CViewerApp.h"

#include <cstdio>
#include <cstdlib>

#include "viewer/modes/TypeDetection.h"
#include "viewerapp/CViewerFrame.h"

namespace {

short DisplayTypeOf(ViewerOptions::Encoding encoding) {
    switch (encoding) {
    case ViewerOptions::Encoding::Ansi:
        return DISPLAY_ASCII;
    case ViewerOptions::Encoding::Dos437:
        return DISPLAY_OEM437;
    case ViewerOptions::Encoding::ShiftJis:
        return DISPLAY_SHIFTJIS;
    case ViewerOptions::Encoding::Utf8:
        return DISPLAY_UTF8;
    case ViewerOptions::Encoding::Utf16Le:
        return DISPLAY_UNICODE;
    default:
        return 0;
    }
}

}  // namespace

BEGIN_MESSAGE_MAP(CViewerApp, CWinApp)
END_MESSAGE_MAP()

CViewerApp::CViewerApp() : CWinApp("vortview") {}

CViewerApp::~CViewerApp() = default;

BOOL CViewerApp::InitInstance() {
    std::string strError;
    if (!ViewerOptions::Parse(__argc, __argv, &m_options, &strError)) {
        Report(strError + "\n" + ViewerOptions::Usage());
        m_nExitCode = EXIT_USAGE;
        return FALSE;
    }
    if (m_options.bHelp) {
        Report(ViewerOptions::Usage(), false);
        return FALSE;
    }

    m_pFrame = std::make_unique<CViewerFrame>();
    if (!m_pFrame->CreateFrame(m_options.nWidth, m_options.nHeight)) {
        Report("the viewer window cannot be created");
        m_nExitCode = EXIT_FAILED;
        return FALSE;
    }
    // Before the file: its rows are made wrapped at once.
    if (m_options.bWrap) m_pFrame->m_view.SetWordWrap(TRUE);
    if (!m_options.strFile.empty()) {
        const short nType = DisplayTypeOf(m_options.encoding);
        if (!m_pFrame->ShowFile(m_options.strFile)) {
            Report("\"" + m_options.strFile + "\" cannot be shown");
            m_nExitCode = EXIT_NOT_SHOWN;
        } else if (nType != 0 && !m_pFrame->m_view.SetEncoding(nType)) {
            Report("\"" + m_options.strFile + "\" cannot be shown in that encoding");
            m_nExitCode = EXIT_NOT_SHOWN;
        } else if (m_options.bSelect && !m_pFrame->Select(m_options.nSelStart, m_options.nSelEnd)) {
            Report("the selection lies outside \"" + m_options.strFile + "\"");
            m_nExitCode = EXIT_NOT_SHOWN;
        } else if (m_options.bFind) {
            m_pFrame->FindFromCommandLine(m_options.strFind);
        } else if (m_options.bGoTo) {
            m_pFrame->GoToFromCommandLine(m_options.strGoTo);
        }
    }
    if (m_options.bContextMenu) m_pFrame->OpenContextMenu();
    if (m_options.nExitAfterMs >= 0) m_pFrame->CloseAfter(m_options.nExitAfterMs);
    return TRUE;
}

void CViewerApp::Run() {
    // Wide, so that a letter typed in any script reaches a Unicode window whole.
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        if (m_pFrame && m_pFrame->TranslateFrameKeys(&msg)) continue;
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

int CViewerApp::ExitInstance() {
    if (m_pFrame && m_nExitCode == EXIT_SHOWN) {
        const CViewerFrame::ScriptedSearch s = m_pFrame->GetScriptedSearch();
        if (s == CViewerFrame::ScriptedSearch::Running) Report("the window closed before the find or go-to ended");
        if (s == CViewerFrame::ScriptedSearch::Running || s == CViewerFrame::ScriptedSearch::Failed)
            m_nExitCode = EXIT_SEARCH_FAILED;
    }
    m_pFrame.reset();
    return m_nExitCode;
}

void CViewerApp::Report(const std::string& strText, bool bError) {
    const HANDLE hErr = ::GetStdHandle(STD_ERROR_HANDLE);
    if (hErr && hErr != INVALID_HANDLE_VALUE && ::GetFileType(hErr) != FILE_TYPE_UNKNOWN) {
        // One write: an unbuffered stream would send the text byte by byte.
        std::string s = std::string(m_pszAppName) + ": " + strText;
        if (s.empty() || s.back() != '\n') s += '\n';
        DWORD dwDone = 0;
        ::WriteFile(hErr, s.data(), static_cast<DWORD>(s.size()), &dwDone, nullptr);
        return;
    }
    if (m_options.nExitAfterMs < 0) {
        HWND hOwner = m_pFrame ? m_pFrame->GetSafeHwnd() : nullptr;
        ::MessageBoxA(hOwner, strText.c_str(), m_pszAppName, bError ? MB_OK | MB_ICONERROR : MB_OK);
    }
}

CViewerApp theApp;
