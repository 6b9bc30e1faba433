// Modeless dialogs of our class library on real windows: made from a template in memory and
// attached before their first message, gone without a trace by every way out, and their keys
// (Tab, Enter, Escape, typing) working inside a modal dialog's loop that knows nothing of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/CDialog.h"
#include "framework/CDialogKeyRouter.h"
#include "framework/CDialogTemplate.h"
#include "framework/WindowMessageMap.h"
#include "tests/support/ResourceCounts.h"

namespace {

enum : WORD { kFirst = 200, kSecond = 201, kModalEdit = 300, kStep = 301 };

CDialogTemplate ModelessTemplate(const char* pszClassOfSecond = nullptr) {
    CDialogTemplate t("Modeless", WS_POPUP | WS_CAPTION | WS_SYSMENU, 160, 70);
    t.Add(kFirst, CDialogTemplate::Edit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 5, 5, 100, 12, "");
    if (pszClassOfSecond)
        t.Add(kSecond, pszClassOfSecond, WS_TABSTOP, 5, 20, 100, 12, "");
    else
        t.Add(kSecond, CDialogTemplate::Edit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 5, 20, 100, 12, "");
    t.Add(IDOK, CDialogTemplate::Button, BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 40, 50, 14, "Go")
        .Add(IDCANCEL, CDialogTemplate::Button, BS_PUSHBUTTON | WS_TABSTOP, 60, 40, 50, 14, "Cancel");
    return t;
}

class CModelessProbe : public CDialog {
public:
    CModelessProbe() : CDialog(0) {}

    bool bThrowInInit = false;
    std::function<void(CModelessProbe&)> onInit;
    bool bKeepOnOk = false;  // OK only records, so that a test can press it and go on
    HWND hAtInit = nullptr;
    std::vector<std::string> log;

    HWND Item(WORD id) const { return ::GetDlgItem(m_hWnd, id); }

protected:
    BOOL OnInitDialog() override {
        log.push_back("init");
        hAtInit = m_hWnd;
        if (bThrowInInit) throw std::runtime_error("init");
        CDialog::OnInitDialog();
        if (onInit) onInit(*this);
        return TRUE;
    }
    void OnOK() override {
        log.push_back("ok");
        if (!bKeepOnOk) CDialog::OnOK();
    }
    void OnCancel() override {
        log.push_back("cancel");
        CDialog::OnCancel();
    }
};

// Runs this thread's messages the way a host's plain loop does: no IsDialogMessage of its own.
void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

HWND MakeOwner() {
    return ::CreateWindowExA(0, "STATIC", "owner", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                             nullptr, nullptr);
}

// A modal dialog that runs its test as steps, each posted as a command: every key posted
// before a step has been through the modal loop when the step runs.
class CModalScript : public CDialog {
public:
    CModalScript() : CDialog(0) {}

    std::function<void(CModalScript&)> onInit;
    std::vector<std::function<void(CModalScript&)>> steps;

    void PostStep() { ::PostMessageA(m_hWnd, WM_COMMAND, kStep, 0); }
    // After a pause with an empty queue: the display's answers to the windows just shown
    // (focus in and out) then arrive before the next step sets the focus, not after it.
    void PostStepWhenSettled() { ::SetTimer(m_hWnd, kSettleTimer, 150, nullptr); }

protected:
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        // A script that stops half way must not hang the test.
        ::SetTimer(m_hWnd, 1, 20000, &Watchdog);
        if (onInit) onInit(*this);
        return TRUE;
    }
    void OnStep() {
        if (m_nNext < steps.size()) steps[m_nNext++](*this);
    }
    void OnTimer(UINT_PTR nId) {
        if (nId != kSettleTimer) return;
        ::KillTimer(m_hWnd, nId);
        PostStep();
    }

    DECLARE_MESSAGE_MAP()

private:
    static constexpr UINT_PTR kSettleTimer = 2;
    static void CALLBACK Watchdog(HWND hWnd, UINT, UINT_PTR, DWORD) { ::EndDialog(hWnd, -2); }
    size_t m_nNext = 0;
};

BEGIN_MESSAGE_MAP(CModalScript, CDialog)
    ON_COMMAND(kStep, OnStep)
    ON_WM_TIMER()
END_MESSAGE_MAP()

void PostKey(HWND hWnd, WPARAM vk) { ::PostMessageA(hWnd, WM_KEYDOWN, vk, 1); }

}  // namespace

TEST(FrameworkModeless, MadeAttachedAndEveryWayOutLeavesNothing) {
    struct Way {
        const char* name;
        // Closes the open dialog; the object may go with it.
        std::function<void(std::unique_ptr<CModelessProbe>&, HWND hOwner)> close;
    } ways[] = {
        {"DestroyWindow", [](auto& p, HWND) { p->DestroyWindow(); }},
        {"Cancel", [](auto& p, HWND) { p->PostMessage(WM_COMMAND, IDCANCEL); Pump(); }},
        {"OK", [](auto& p, HWND) { p->PostMessage(WM_COMMAND, IDOK); Pump(); }},
        {"close box", [](auto& p, HWND) { p->PostMessage(WM_SYSCOMMAND, SC_CLOSE); Pump(); }},
        {"object deleted while open", [](auto& p, HWND) { p.reset(); }},
        {"owner destroyed", [](auto&, HWND hOwner) { ::DestroyWindow(hOwner); }},
    };
    const CDialogTemplate t = ModelessTemplate();
    auto round = [&](bool bCheck) {
        for (const Way& way : ways) {
            const HWND hOwner = MakeOwner();
            auto p = std::make_unique<CModelessProbe>();
            ASSERT_TRUE(p->CreateIndirect(t.Get(), hOwner)) << way.name;
            const HWND hDlg = p->m_hWnd;
            if (bCheck) {
                // Attached before its first message, and made without being shown.
                EXPECT_EQ(p->hAtInit, hDlg) << way.name;
                EXPECT_EQ(CWnd::FromHandlePermanent(hDlg), p.get()) << way.name;
                EXPECT_EQ(::GetWindow(hDlg, GW_OWNER), hOwner) << way.name;
                EXPECT_FALSE(::IsWindowVisible(hDlg)) << way.name;
                EXPECT_TRUE(p->IsModeless()) << way.name;
                EXPECT_TRUE(CDialogKeyRouter::IsHooked()) << way.name;
                EXPECT_FALSE(p->CreateIndirect(t.Get(), hOwner)) << way.name << ": one window per object";
            }
            way.close(p, hOwner);
            if (bCheck) {
                EXPECT_FALSE(::IsWindow(hDlg)) << way.name;
                if (p) EXPECT_EQ(p->m_hWnd, nullptr) << way.name;
                EXPECT_FALSE(CDialogKeyRouter::IsHooked()) << way.name;
            }
            p.reset();
            if (::IsWindow(hOwner)) ::DestroyWindow(hOwner);
        }
    };
    round(true);  // also loads what the system keeps once loaded
    const ResourceCounts before = ResourceCounts::Take();
    for (int i = 0; i < 20; ++i) round(false);
    const ResourceCounts after = ResourceCounts::Take();
    const auto flat = [](DWORD a, DWORD b) { return std::labs(static_cast<long>(a) - static_cast<long>(b)) <= 3; };
    EXPECT_TRUE(flat(before.dwHandles, after.dwHandles)) << before.Describe() << " -> " << after.Describe();
    EXPECT_TRUE(flat(before.dwGdiObjects, after.dwGdiObjects)) << before.Describe() << " -> " << after.Describe();
    EXPECT_TRUE(flat(before.dwUserObjects, after.dwUserObjects)) << before.Describe() << " -> " << after.Describe();
}

TEST(FrameworkModeless, FailedMakingLeavesNoWindowAndNoHook) {
    // A control of a class nobody registered: the dialog manager gives up on the whole dialog.
    {
        const CDialogTemplate t = ModelessTemplate("VortaneNoSuchClass");
        CModelessProbe dlg;
        EXPECT_FALSE(dlg.CreateIndirect(t.Get(), nullptr));
        EXPECT_EQ(dlg.m_hWnd, nullptr);
        EXPECT_FALSE(CDialogKeyRouter::IsHooked());
    }
    // A start that throws: the half-made window is destroyed, nothing escapes into the system.
    {
        const CDialogTemplate t = ModelessTemplate();
        CModelessProbe dlg;
        dlg.bThrowInInit = true;
        EXPECT_FALSE(dlg.CreateIndirect(t.Get(), nullptr));
        EXPECT_EQ(dlg.log, (std::vector<std::string>{"init"}));
        EXPECT_EQ(dlg.m_hWnd, nullptr);
        EXPECT_NE(dlg.hAtInit, nullptr);
        EXPECT_FALSE(::IsWindow(dlg.hAtInit));
        EXPECT_FALSE(CDialogKeyRouter::IsHooked());
    }
    // The same object runs modally afterwards, its OK ending the modal loop as before.
    {
        const CDialogTemplate t = ModelessTemplate();
        CModelessProbe dlg;
        ASSERT_TRUE(dlg.CreateIndirect(t.Get(), nullptr));
        dlg.DestroyWindow();
        dlg.InitModalIndirect(t.Get());
        dlg.onInit = [](CModelessProbe& d) { d.PostMessage(WM_COMMAND, IDOK); };
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_FALSE(dlg.IsModeless());
    }
}

// Runs alone (tests/CMakeLists.txt): the keyboard focus is one for the whole display.
TEST(ModelessKeys, WorkInsideAModalDialogsLoop) {
    CDialogTemplate modalTemplate("Modal", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 160, 60);
    modalTemplate.Add(kModalEdit, CDialogTemplate::Edit, WS_BORDER | WS_TABSTOP, 5, 5, 100, 12, "")
        .Add(IDOK, CDialogTemplate::Button, BS_DEFPUSHBUTTON | WS_TABSTOP, 5, 25, 50, 14, "OK")
        .Add(IDCANCEL, CDialogTemplate::Button, BS_PUSHBUTTON | WS_TABSTOP, 60, 25, 50, 14, "Cancel");
    const CDialogTemplate t = ModelessTemplate();
    CModelessProbe a, b;
    a.bKeepOnOk = b.bKeepOnOk = true;
    HWND hFocusAfterTab = nullptr, hA = nullptr, hSecondOfA = nullptr;
    std::wstring typed;
    bool bHookedWithB = false;

    CModalScript modal;
    modal.InitModalIndirect(modalTemplate.Get());
    modal.onInit = [&](CModalScript& m) {
        ASSERT_TRUE(a.CreateIndirect(t.Get(), m.m_hWnd));
        ASSERT_TRUE(b.CreateIndirect(t.Get(), m.m_hWnd));
        hA = a.m_hWnd;
        hSecondOfA = a.Item(kSecond);
        m.PostStep();  // the modal dialog is shown (and active) once its start returns
    };
    modal.steps = {
        [&](CModalScript& m) {
            a.ShowWindow(SW_SHOW);
            b.ShowWindow(SW_SHOWNOACTIVATE);
            m.PostStepWhenSettled();
        },
        [&](CModalScript& m) {
            ::SetFocus(a.Item(kFirst));
            // A character the ANSI code page lacks, taken by the modal loop as UTF-16, reaches
            // the edit whole; a key stroke becomes its letter once (posted behind this step).
            ::PostMessageW(a.Item(kFirst), WM_CHAR, 0x0416, 1);
            PostKey(a.Item(kFirst), 'X');
            m.PostStep();
        },
        [&](CModalScript& m) {
            PostKey(a.Item(kFirst), VK_TAB);
            m.PostStep();
        },
        [&](CModalScript& m) {
            hFocusAfterTab = ::GetFocus();
            wchar_t szTyped[8] = {};
            ::GetWindowTextW(a.Item(kFirst), szTyped, 8);
            typed = szTyped;
            PostKey(a.Item(kSecond), VK_RETURN);
            m.PostStep();
        },
        [&](CModalScript& m) {
            PostKey(a.Item(kSecond), VK_ESCAPE);
            m.PostStep();
        },
        [&](CModalScript& m) {
            bHookedWithB = CDialogKeyRouter::IsHooked();
            ::SetFocus(b.Item(kFirst));
            PostKey(b.Item(kFirst), VK_RETURN);
            m.PostStep();
        },
        [&](CModalScript& m) {
            // The modal dialog's own keys are its own: Escape in its edit cancels it.
            ::SetFocus(::GetDlgItem(m.m_hWnd, kModalEdit));
            PostKey(::GetDlgItem(m.m_hWnd, kModalEdit), VK_ESCAPE);
        },
    };
    EXPECT_EQ(modal.DoModal(), IDCANCEL);

    EXPECT_TRUE(typed == L"\u0416x") << "typed letters reach the edit once and whole";
    EXPECT_EQ(hFocusAfterTab, hSecondOfA) << "Tab moves to the next control";
    EXPECT_EQ(a.log, (std::vector<std::string>{"init", "ok", "cancel"})) << "Enter, then Escape";
    EXPECT_FALSE(::IsWindow(hA));
    EXPECT_TRUE(bHookedWithB) << "the hook stays while another modeless dialog lives";
    EXPECT_EQ(b.log, (std::vector<std::string>{"init", "ok"}));
    EXPECT_EQ(b.m_hWnd, nullptr) << "gone with its owner";
    EXPECT_FALSE(CDialogKeyRouter::IsHooked());
}

TEST(FrameworkModeless, TemplateItemsStandWhereTheyAreWrittenWithTheirTexts) {
    // Texts of odd and even lengths, so that items start at every alignment before padding.
    const struct {
        WORD id;
        short x, y, cx, cy;
        const char* text;
        const wchar_t* shown;
    } items[] = {
        {10, 3, 4, 50, 10, "A", L"A"},
        {11, 60, 4, 70, 10, "Fran\xE7" "ais", L"Fran\u00E7ais"},
        {12, 3, 20, 41, 13, "", L""},
        {13, 50, 30, 99, 11, "\xC9t\xE9 \xE0 la plage", L"\u00C9t\u00E9 \u00E0 la plage"},
    };
    CDialogTemplate t("Caf\xE9", WS_POPUP | WS_CAPTION, 160, 60);
    for (const auto& it : items) t.Add(it.id, CDialogTemplate::Static, SS_LEFT, it.x, it.y, it.cx, it.cy, it.text);
    EXPECT_EQ(t.GetItemCount(), 4);
    CModelessProbe dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t.Get(), nullptr));
    wchar_t szCaption[16] = {};
    ::GetWindowTextW(dlg.m_hWnd, szCaption, 16);
    EXPECT_TRUE(std::wstring(szCaption) == L"Caf\u00E9");
    for (const auto& it : items) {
        const HWND hItem = dlg.Item(it.id);
        ASSERT_NE(hItem, nullptr) << it.id;
        // The dialog manager maps the position and the size each on its own.
        RECT want = {it.x, it.y, it.cx, it.cy};
        ::MapDialogRect(dlg.m_hWnd, &want);
        want.right += want.left;
        want.bottom += want.top;
        RECT got = {};
        ::GetWindowRect(hItem, &got);
        ::MapWindowPoints(HWND_DESKTOP, dlg.m_hWnd, reinterpret_cast<POINT*>(&got), 2);
        EXPECT_TRUE(::EqualRect(&got, &want)) << it.id << ": " << got.left << "," << got.top << " "
                                              << got.right << "," << got.bottom;
        wchar_t szText[32] = {};
        ::GetWindowTextW(hItem, szText, 32);
        EXPECT_TRUE(std::wstring(szText) == it.shown) << it.id;
    }
}
