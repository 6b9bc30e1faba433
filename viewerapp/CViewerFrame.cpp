#include "viewerapp/CViewerFrame.h"

#include "framework/AfxRegisterClass.h"
#include "framework/AnsiWide.h"
#include "framework/CFileDialog.h"
#include "framework/CResourceException.h"
#include "framework/CWinApp.h"
#include "viewer/UiLanguage.h"
#include "viewer/ViewCommands.h"

namespace {

constexpr char kFrameClass[] = "VortviewFrame";
constexpr char kProgramName[] = "vortview";
constexpr UINT_PTR kExitTimer = 1;

const char* FileNamePart(const char* pszPath) {
    const char* pszName = pszPath;
    for (const char* p = pszPath; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':') pszName = p + 1;
    return pszName;
}

// A script's answer: one write, as a pipe takes it (an unbuffered stream would go byte by byte).
void PrintLine(const std::string& strLine) {
    const HANDLE hOut = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if (!hOut || hOut == INVALID_HANDLE_VALUE || ::GetFileType(hOut) == FILE_TYPE_UNKNOWN) return;
    const std::string s = strLine + "\n";
    DWORD dwDone = 0;
    ::WriteFile(hOut, s.data(), static_cast<DWORD>(s.size()), &dwDone, nullptr);
}

struct MenuItem {
    UINT nId;  // 0: a separator
    UiTextId text;
};
constexpr MenuItem kSeparator = {0, UiTextId::Count};

// A pop-up of the bar; FALSE leaves the bar as it was, the pop-up destroyed.
bool AppendPopup(HMENU hBar, UiTextId title, std::initializer_list<MenuItem> items) {
    ScopedMenu popup(::CreatePopupMenu());
    if (!popup) return false;
    for (const MenuItem& item : items) {
        const BOOL bAdded = item.nId ? ::AppendMenuW(popup.Get(), MF_STRING, item.nId, UiText(item.text))
                                     : ::AppendMenuW(popup.Get(), MF_SEPARATOR, 0, nullptr);
        if (!bAdded) return false;
    }
    if (!::AppendMenuW(hBar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Get()), UiText(title))) return false;
    popup.Release();  // the bar's now
    return true;
}

// Wide, so that the texts show in any script. The search keys are shown for the user: the
// control handles them itself while it has the focus.
HMENU MakeMenuBar() {
    ScopedMenu bar(::CreateMenu());
    if (!bar ||
        !AppendPopup(bar.Get(), UiTextId::MenuFile,
                     {{CViewerFrame::ID_OPEN, UiTextId::MenuOpen},
                      {CViewerFrame::ID_RELOAD, UiTextId::MenuReload},
                      kSeparator,
                      {CViewerFrame::ID_EXIT, UiTextId::MenuExit}}) ||
        !AppendPopup(bar.Get(), UiTextId::MenuSearch,
                     {{CViewerFrame::ID_FIND, UiTextId::MenuFind},
                      {CViewerFrame::ID_FIND_NEXT, UiTextId::MenuFindNext},
                      {CViewerFrame::ID_FIND_PREVIOUS, UiTextId::MenuFindPrevious},
                      kSeparator,
                      {CViewerFrame::ID_GO_TO, UiTextId::MenuGoTo}}))
        return nullptr;
    // Its entries are made again each time it opens, from the control's state then.
    ScopedMenu view(::CreatePopupMenu());
    if (!view || !ViewCommands::Append(view.Get(), ViewMenuState{}) ||
        !::AppendMenuW(bar.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(view.Get()), UiText(UiTextId::MenuView)))
        return nullptr;
    view.Release();
    return bar.Release();
}

HACCEL MakeAccelerators() {
    ACCEL keys[] = {
        {FVIRTKEY | FCONTROL, 'O', CViewerFrame::ID_OPEN},
        {FVIRTKEY, VK_F5, CViewerFrame::ID_RELOAD},
    };
    return ::CreateAcceleratorTableW(keys, sizeof keys / sizeof keys[0]);
}

std::string Decimal(LONGLONG n) {
    char sz[24];
    wsprintfA(sz, "%I64d", n);
    return sz;
}

}  // namespace

BEGIN_MESSAGE_MAP(CViewerFrame, CWnd)
    ON_WM_SIZE()
    ON_WM_DESTROY()
    ON_WM_TIMER()
    ON_NOTIFY(BFVN_CONTENTCHANGED, CViewerFrame::kViewId, OnContentChanged)
    ON_NOTIFY(BFVN_SEARCHDONE, CViewerFrame::kViewId, OnSearchDone)
    ON_COMMAND(CViewerFrame::ID_FIND, OnFind)
    ON_COMMAND(CViewerFrame::ID_FIND_NEXT, OnFindNext)
    ON_COMMAND(CViewerFrame::ID_FIND_PREVIOUS, OnFindPrevious)
    ON_COMMAND(CViewerFrame::ID_GO_TO, OnGoTo)
    ON_COMMAND(CViewerFrame::ID_OPEN, OnOpen)
    ON_COMMAND(CViewerFrame::ID_RELOAD, OnReload)
    ON_COMMAND(CViewerFrame::ID_EXIT, OnExit)
    ON_COMMAND_RANGE(ID_VIEW_COPY, ID_VIEW_LAST, OnViewCommand)
    ON_WM_INITMENUPOPUP()
END_MESSAGE_MAP()

CViewerFrame::CViewerFrame() {
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hIcon = ::LoadIcon(nullptr, IDI_APPLICATION);
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kFrameClass;
    if (!AfxRegisterClass(&wc)) AfxThrowResourceException();
}

CViewerFrame::~CViewerFrame() = default;

BOOL CViewerFrame::CreateFrame(int nWidth, int nHeight) {
    const int cx = nWidth > 0 ? nWidth : CW_USEDEFAULT;
    const int cy = nHeight > 0 ? nHeight : CW_USEDEFAULT;
    ScopedMenu menu(MakeMenuBar());
    if (!menu) return FALSE;
    m_accel.Reset(MakeAccelerators());
    if (!m_accel) return FALSE;
    if (!CreateEx(0, kFrameClass, kProgramName, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                  CW_USEDEFAULT, cx, cy, nullptr, menu.Get()))
        return FALSE;
    m_hViewMenu = ::GetSubMenu(menu.Get(), 2);
    menu.Release();  // destroyed with the window
    RECT rc;
    GetClientRect(&rc);
    if (!m_view.Create(BFVIEWCTRL_CLASSNAME, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, rc, this, kViewId)) {
        DestroyWindow();
        return FALSE;
    }
    ShowWindow(SW_SHOW);
    UpdateWindow();
    m_view.SetFocus();
    return TRUE;
}

BOOL CViewerFrame::ShowFile(const std::string& strPath) {
    m_strPath = strPath;
    const BOOL bShown = m_view.OpenFile(CString(strPath.c_str()), 0, TRUE);
    SetTitleFor(strPath.c_str(), bShown != FALSE);
    return bShown;
}

BOOL CViewerFrame::TranslateFrameKeys(MSG* pMsg) {
    return m_hWnd && m_accel && ::TranslateAcceleratorW(m_hWnd, m_accel.Get(), pMsg);
}

BOOL CViewerFrame::Select(LONGLONG nStart, LONGLONG nEnd) {
    ULARGE_INTEGER start, end;
    start.QuadPart = static_cast<ULONGLONG>(nStart);
    end.QuadPart = static_cast<ULONGLONG>(nEnd);  // -1: all ones, the end of the file
    return m_view.SetSelection(start.LowPart, static_cast<LONG>(start.HighPart), end.LowPart,
                               static_cast<LONG>(end.HighPart));
}

void CViewerFrame::CloseAfter(int nMilliseconds) {
    ::SetTimer(m_hWnd, kExitTimer, static_cast<UINT>(nMilliseconds), nullptr);
}

void CViewerFrame::OpenContextMenu() {
    if (m_view.IsWindow()) m_view.PostMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_view.m_hWnd), -1);
}

BOOL CViewerFrame::FindFromCommandLine(const std::string& strText) {
    std::wstring text;
    const int n = ::MultiByteToWideChar(CP_ACP, 0, strText.data(), static_cast<int>(strText.size()), nullptr, 0);
    if (n > 0) {
        text.resize(static_cast<size_t>(n));
        ::MultiByteToWideChar(CP_ACP, 0, strText.data(), static_cast<int>(strText.size()), &text[0], n);
    }
    m_view.m_lastFind.strText = text;
    m_view.ShowFindBox();
    m_scripted = ScriptedSearch::Running;
    m_bScriptedFind = true;
    if (m_view.StartFind(m_view.m_lastFind)) return TRUE;
    EndScripted(false, "\"" + strText + "\" cannot be looked for in this file");
    return FALSE;
}

// The control answers an offset or a share at once, a line when its count ends.
BOOL CViewerFrame::GoToFromCommandLine(const std::string& strPlace) {
    m_scripted = ScriptedSearch::Running;
    m_bScriptedFind = false;
    if (m_view.StartGoTo(CString(strPlace.c_str()))) return TRUE;
    EndScripted(false, "\"" + strPlace + "\" is no place in this file");
    return FALSE;
}

// Keys belong to the control: the frame hands the focus on whenever it gets it.
LRESULT CViewerFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFOCUS && m_view.IsWindow()) {
        m_view.SetFocus();
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void CViewerFrame::OnSize(UINT nType, int cx, int cy) {
    Default();
    if (nType != SIZE_MINIMIZED && m_view.IsWindow()) m_view.MoveWindow(0, 0, cx, cy, TRUE);
}

void CViewerFrame::OnDestroy() {
    ::KillTimer(m_hWnd, kExitTimer);
    Default();
    ::PostQuitMessage(0);
}

void CViewerFrame::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != kExitTimer) {
        Default();
        return;
    }
    ::KillTimer(m_hWnd, kExitTimer);
    DestroyWindow();
}

// Also after a file was dropped on the control.
void CViewerFrame::OnContentChanged(NMHDR*, LRESULT* pResult) {
    m_strPath = m_view.m_strFilePath.c_str();
    SetTitleFor(m_view.m_strFilePath, true);
    *pResult = 0;
}

// Only the command line's search answers here; the user's own get the control's boxes.
void CViewerFrame::OnSearchDone(NMHDR* pHdr, LRESULT* pResult) {
    *pResult = 0;
    if (m_scripted != ScriptedSearch::Running) return;
    const NMBFVSEARCH* p = reinterpret_cast<const NMBFVSEARCH*>(pHdr);
    switch (p->outcome) {
    case SearchOutcome::Found:
        EndScripted(true, m_bScriptedFind ? "found at " + Decimal(p->nOffset) + ", " + Decimal(p->nLength) + " bytes"
                                          : "at " + Decimal(p->nOffset));
        break;
    case SearchOutcome::NotFound:
        EndScripted(false, m_bScriptedFind ? "not found" : "no such line");
        break;
    case SearchOutcome::Cancelled:
        EndScripted(false, "cancelled");
        break;
    default:
        EndScripted(false, "the file could not be read");
        break;
    }
    *pResult = 1;
}

void CViewerFrame::OnFind() { m_view.ShowFindBox(); }
void CViewerFrame::OnFindNext() { m_view.FindAgain(true); }
void CViewerFrame::OnFindPrevious() { m_view.FindAgain(false); }
void CViewerFrame::OnGoTo() { m_view.ShowGoToBox(); }

void CViewerFrame::OnOpen() {
    // The filter's pairs end in a zero each, the list in one more.
    std::string strFilter = AnsiFromWide(UiText(UiTextId::OpenFilterAllFiles));
    strFilter += '\0';
    strFilter += "*.*";
    strFilter += '\0';
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST,
                    strFilter.c_str(), this);
    if (dlg.DoModal() != IDOK) return;
    ShowFile(dlg.GetPathName().c_str());
}

void CViewerFrame::OnReload() {
    if (m_strPath.empty()) {
        ::MessageBeep(MB_ICONEXCLAMATION);
        return;
    }
    const LONGLONG nTop = m_view.m_pMode ? m_view.GetTopOffset() : 0;
    const std::string strPath = m_strPath;  // ShowFile's notification may set it anew
    if (!ShowFile(strPath) || nTop <= 0) return;
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!::GetFileAttributesExA(strPath.c_str(), GetFileExInfoStandard, &data)) return;
    const LONGLONG nSize = (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    if (nTop < nSize) m_view.StartGoTo(CString(Decimal(nTop).c_str()));
}

void CViewerFrame::OnExit() { DestroyWindow(); }

// The encodings' submenu is left alone: it is the View menu's, made with it.
void CViewerFrame::OnInitMenuPopup(HMENU hPopup, UINT, BOOL bSysMenu) {
    if (!bSysMenu && hPopup && hPopup == m_hViewMenu) {
        while (::GetMenuItemCount(hPopup) > 0)
            if (!::DeleteMenu(hPopup, 0, MF_BYPOSITION)) break;  // a submenu goes with its entry
        ViewCommands::Append(hPopup, m_view.MenuState());
    }
    Default();
}

void CViewerFrame::OnViewCommand(UINT nId) {
    if (m_view.IsWindow()) m_view.SendMessage(WM_COMMAND, MAKEWPARAM(nId, 0), 0);
}

void CViewerFrame::EndScripted(bool bDone, const std::string& strLine) {
    m_scripted = bDone ? ScriptedSearch::Done : ScriptedSearch::Failed;
    PrintLine(strLine);
}

void CViewerFrame::SetTitleFor(const char* pszPath, bool bShown) {
    std::wstring title = WideFromAnsi(FileNamePart(pszPath));
    if (!bShown) {
        title += L' ';
        title += UiText(UiTextId::TitleNotShown);
    }
    title += L" - ";
    title += WideFromAnsi(kProgramName);
    ::SetWindowTextW(m_hWnd, title.c_str());
}
