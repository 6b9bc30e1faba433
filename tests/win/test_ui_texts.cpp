// The viewer's texts on real windows, in the language of the process's user interface: run
// once as Wine starts by default (English) and once with LC_ALL=fr_FR.UTF-8 and
// VORTANE_EXPECT_UI=fr (tests/CMakeLists.txt). The boxes' captions, labels and buttons, a
// message box, the viewer program's menus and the control's context menu, read back wide;
// and every label fits its control.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "framework/AnsiWide.h"
#include "tests/support/MessageBoxWatcher.h"
#include "tests/support/PopupMenuDriver.h"
#include "tests/support/ViewerFixture.h"
#include "uidriver/WindowWait.h"
#include "viewer/CFindBox.h"
#include "viewer/CGoToBox.h"
#include "viewer/CSearchProgressBox.h"
#include "viewer/UiLanguage.h"
#include "viewerapp/CViewerFrame.h"

namespace {

bool ExpectFrench() {
    const char* psz = std::getenv("VORTANE_EXPECT_UI");
    return psz && std::string(psz) == "fr";
}

struct Said {
    const wchar_t* english;
    const wchar_t* french;
    const wchar_t* Now() const { return ExpectFrench() ? french : english; }
};

std::wstring WideText(HWND hWnd) {
    std::wstring s(static_cast<size_t>(::GetWindowTextLengthW(hWnd)) + 1, L'\0');
    s.resize(static_cast<size_t>(::GetWindowTextW(hWnd, &s[0], static_cast<int>(s.size()))));
    return s;
}

std::string Narrow(const std::wstring& s) { return AnsiFromWide(s); }

// Whether the control's text, drawn in its font, fits its width (a check box's box beside it).
void ExpectFits(HWND hItem) {
    std::wstring text = WideText(hItem);
    if (text.empty()) return;
    std::wstring shown;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != L'&' || (i + 1 < text.size() && text[i + 1] == L'&' && ++i)) shown += text[i];
    const HDC hdc = ::GetDC(hItem);
    const HGDIOBJ hOld = ::SelectObject(hdc, reinterpret_cast<HGDIOBJ>(::SendMessageW(hItem, WM_GETFONT, 0, 0)));
    SIZE size = {};
    ::GetTextExtentPoint32W(hdc, shown.c_str(), static_cast<int>(shown.size()), &size);
    ::SelectObject(hdc, hOld);
    ::ReleaseDC(hItem, hdc);
    RECT rc = {};
    ::GetClientRect(hItem, &rc);
    LONG nRoom = rc.right - rc.left;
    char szClass[16] = {};
    ::GetClassNameA(hItem, szClass, sizeof szClass);
    const LONG style = ::GetWindowLongA(hItem, GWL_STYLE) & 0x0F;
    if (std::string(szClass) == "Button" && style != BS_PUSHBUTTON && style != BS_DEFPUSHBUTTON)
        nRoom -= ::GetSystemMetrics(SM_CXMENUCHECK) + 4;
    if (std::string(szClass) == "Button" && (style == BS_PUSHBUTTON || style == BS_DEFPUSHBUTTON)) nRoom -= 4;
    if (std::string(szClass) == "Edit") return;
    EXPECT_LE(size.cx, nRoom) << Narrow(shown) << " in a " << szClass;
}

void ExpectAllFit(HWND hDlg) {
    for (HWND h = ::GetWindow(hDlg, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT)) ExpectFits(h);
}

class UiTexts : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        ASSERT_EQ(CurrentUiLanguage(), ExpectFrench() ? UiLanguage::French : UiLanguage::English)
            << "the UI language " << std::hex << ::GetUserDefaultUILanguage();
    }
};

}  // namespace

TEST_F(UiTexts, TheFindAndProgressBoxesSpeakTheUsersLanguage) {
    ASSERT_TRUE(OpenBytes("some text\r\n", DISPLAY_ASCII));
    CFindBox box(&m_ctrl);
    ASSERT_TRUE(box.Open());
    const HWND h = box.m_hWnd;
    EXPECT_TRUE(WideText(h) == (Said{L"Find", L"Rechercher"}.Now()));
    EXPECT_TRUE(WideText(::GetDlgItem(h, IDOK)) == (Said{L"Find Next", L"Suivant"}.Now()));
    EXPECT_TRUE(WideText(::GetDlgItem(h, IDCANCEL)) == (Said{L"Cancel", L"Annuler"}.Now()));
    EXPECT_TRUE(WideText(::GetDlgItem(h, CFindBox::IDC_FIND_MATCHCASE)) ==
                (Said{L"Match case", L"Respecter la casse"}.Now()));
    EXPECT_TRUE(WideText(::GetDlgItem(h, CFindBox::IDC_FIND_UP)) == (Said{L"Up", L"Haut"}.Now()));
    EXPECT_TRUE(WideText(::GetWindow(h, GW_CHILD)) == (Said{L"Find what:", L"Rechercher\u00A0:"}.Now()));
    ExpectAllFit(h);
    box.Close();

    CSearchProgressBox progress(&m_ctrl);
    ASSERT_TRUE(progress.Open(UiText(UiTextId::ProgressCountingLines)));
    progress.SetPercent(42);
    EXPECT_TRUE(WideText(progress.m_hWnd) == (Said{L"Find", L"Rechercher"}.Now()));
    EXPECT_TRUE(WideText(::GetDlgItem(progress.m_hWnd, CSearchProgressBox::IDC_PROGRESS_TEXT)) ==
                (Said{L"Counting lines: 42%", L"Comptage des lignes\u00A0: 42\u00A0%"}.Now()));
    ExpectAllFit(progress.m_hWnd);
    progress.Close();
}

TEST_F(UiTexts, TheGoToBoxAndTheNotFoundBoxSpeakTheUsersLanguage) {
    ASSERT_TRUE(OpenBytes("some text\r\n", DISPLAY_ASCII));
    WindowWait::PrepareDrivenThread();
    const DWORD dwThread = ::GetCurrentThreadId();
    std::wstring caption, label, ok, cancel;
    std::thread driver([&] {
        HWND hBox = nullptr;
        WindowWait::Until([&] {
            hBox = WindowWait::FindThreadWindow(dwThread, [](HWND w) {
                return WindowWait::IsShownDialog(w) && ::GetDlgItem(w, CGoToBox::IDC_GOTO_PLACE);
            });
            return hBox != nullptr;
        }, 10000);
        if (!hBox) return;
        caption = WideText(hBox);
        label = WideText(::GetDlgItem(hBox, CGoToBox::IDC_GOTO_LABEL));
        ok = WideText(::GetDlgItem(hBox, IDOK));
        cancel = WideText(::GetDlgItem(hBox, IDCANCEL));
        ExpectAllFit(hBox);
        ::PostMessageW(hBox, WM_COMMAND, IDCANCEL, 0);
    });
    CGoToBox box(&m_ctrl);
    box.DoModal();
    driver.join();
    EXPECT_TRUE(caption == (Said{L"Go To", L"Atteindre"}.Now())) << Narrow(caption);
    EXPECT_TRUE(label == (Said{L"Offset (4096 or 0x1000), percentage (50%) or line (L120):",
                               L"Position (4096 ou 0x1000), pourcentage (50%) ou ligne (L120)\u00A0:"}
                              .Now()))
        << Narrow(label);
    EXPECT_TRUE(ok == L"OK");
    EXPECT_TRUE(cancel == (Said{L"Cancel", L"Annuler"}.Now()));

    m_host.m_bTellsUser = false;
    MessageBoxWatcher watcher(IDOK);
    FindQuery query;
    query.strText = L"absent";
    ASSERT_TRUE(m_ctrl.StartFind(query));
    ASSERT_TRUE(WindowWait::Until([&] {
        PumpMessages();
        return !m_ctrl.IsSearching() && !watcher.Boxes().empty();
    }, 10000));
    EXPECT_EQ(watcher.Boxes()[0].text,
              Narrow(Said{L"Cannot find \"absent\".", L"Impossible de trouver \u00AB\u00A0absent\u00A0\u00BB."}.Now()));
}

TEST_F(UiTexts, TheViewerProgramsMenusSpeakTheUsersLanguage) {
    CViewerFrame frame;
    ASSERT_TRUE(frame.CreateFrame(400, 300));
    const HMENU hBar = ::GetMenu(frame.m_hWnd);
    ASSERT_NE(hBar, nullptr);
    auto byPosition = [&](UINT n) {
        wchar_t sz[64] = {};
        ::GetMenuStringW(hBar, n, sz, 64, MF_BYPOSITION);
        return std::wstring(sz);
    };
    auto byCommand = [&](UINT nId) {
        wchar_t sz[64] = {};
        ::GetMenuStringW(hBar, nId, sz, 64, MF_BYCOMMAND);
        return std::wstring(sz);
    };
    EXPECT_TRUE(byPosition(0) == (Said{L"&File", L"&Fichier"}.Now()));
    EXPECT_TRUE(byPosition(1) == (Said{L"&Search", L"&Recherche"}.Now()));
    EXPECT_TRUE(byPosition(2) == (Said{L"&View", L"&Affichage"}.Now()));
    EXPECT_TRUE(byCommand(ID_VIEW_WORD_WRAP) == (Said{L"Word wrap", L"Retour automatique \u00E0 la ligne"}.Now()));
    EXPECT_TRUE(byCommand(CViewerFrame::ID_OPEN) == (Said{L"&Open...\tCtrl+O", L"&Ouvrir...\tCtrl+O"}.Now()));
    EXPECT_TRUE(byCommand(CViewerFrame::ID_RELOAD) == (Said{L"&Reload\tF5", L"&Recharger\tF5"}.Now()));
    EXPECT_TRUE(byCommand(CViewerFrame::ID_FIND_PREVIOUS) ==
                (Said{L"Find &Previous\tShift+F3", L"Rechercher le &pr\u00E9c\u00E9dent\tMaj+F3"}.Now()));
    EXPECT_TRUE(byCommand(CViewerFrame::ID_GO_TO) == (Said{L"&Go To...\tCtrl+G", L"&Atteindre...\tCtrl+G"}.Now()));
    frame.DestroyWindow();
    MSG msg;  // the frame's quit message
    while (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {}
}

// The control's context menu, read while it is open: its entries, their keys and the
// encodings' submenu, whose ANSI entry names the code page.
TEST_F(UiTexts, TheContextMenuSpeaksTheUsersLanguage) {
    WindowWait::PrepareDrivenThread();
    ASSERT_TRUE(OpenBytes("some text\r\n", DISPLAY_ASCII));
    PopupMenuDriver driver;
    ::SendMessageA(m_ctrl.m_hWnd, WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
    const PopupMenuDriver::Seen seen = driver.Finish();
    ASSERT_TRUE(seen.bShown);
    auto text = [&](UINT nId) {
        const PopupMenuDriver::Entry* p = PopupMenuDriver::Find(seen.entries, nId);
        return p ? p->text : std::wstring(L"<missing>");
    };
    EXPECT_TRUE(text(ID_VIEW_COPY) == (Said{L"Copy\tCtrl+C", L"Copier\tCtrl+C"}.Now())) << Narrow(text(ID_VIEW_COPY));
    EXPECT_TRUE(text(ID_VIEW_SELECT_ALL) == (Said{L"Select all\tCtrl+A", L"Tout s\u00E9lectionner\tCtrl+A"}.Now()));
    EXPECT_TRUE(text(ID_VIEW_FIND) == (Said{L"Find...\tCtrl+F", L"Rechercher...\tCtrl+F"}.Now()));
    EXPECT_TRUE(text(ID_VIEW_FIND_NEXT) == (Said{L"Find next\tF3", L"Rechercher le suivant\tF3"}.Now()));
    EXPECT_TRUE(text(ID_VIEW_GO_TO) == (Said{L"Go to...\tCtrl+G", L"Atteindre...\tCtrl+G"}.Now()));
    EXPECT_TRUE(text(ID_VIEW_WORD_WRAP) == (Said{L"Word wrap", L"Retour automatique \u00E0 la ligne"}.Now()));
    const PopupMenuDriver::Entry* pEncoding = PopupMenuDriver::FindText(seen.entries, Said{L"Encoding", L"Codage"}.Now());
    ASSERT_NE(pEncoding, nullptr);
    EXPECT_EQ(pEncoding->sub.size(), 6u);
    const std::wstring ansi = L"ANSI (" + std::to_wstring(::GetACP()) + L")";
    EXPECT_TRUE(text(ID_VIEW_ENCODING_ANSI) == ansi) << Narrow(text(ID_VIEW_ENCODING_ANSI));
    EXPECT_TRUE(text(ID_VIEW_ENCODING_AUTOMATIC) == (Said{L"Automatic", L"Automatique"}.Now()));
    EXPECT_TRUE(text(ID_VIEW_ENCODING_SHIFT_JIS) ==
                (Said{L"Japanese (Shift-JIS, 932)", L"Japonais (Shift-JIS, 932)"}.Now()));
}
