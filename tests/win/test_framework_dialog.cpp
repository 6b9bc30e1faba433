// The dialog part of our class library on real modal dialogs made from templates in memory:
// the start, data exchange both ways, OK and Cancel, control notifications through the message
// map, failures that end DoModal cleanly, and the controls' accessors on bad indices.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/CButton.h"
#include "framework/CComboBox.h"
#include "framework/CDialog.h"
#include "framework/CDialogTemplate.h"
#include "framework/CFile.h"
#include "framework/CListBox.h"
#include "framework/CStatic.h"
#include "tests/support/TestPaths.h"

namespace {

enum : WORD { kEdit = 100, kButton = 101, kCombo = 102, kList = 103, kCheck = 104, kStatic = 105 };

// Controls in a column, one row of 15 dialog units each, as the checks below read them.
class ProbeTemplate : public CDialogTemplate {
public:
    explicit ProbeTemplate(const char* pszCaption)
        : CDialogTemplate(pszCaption, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 200, 120) {}
    ProbeTemplate& Item(WORD id, ControlClass cls, DWORD style, const char* pszText) {
        Add(id, cls, style, 5, Row(), 100, id == kCombo ? 60 : 12, pszText);
        return *this;
    }
    ProbeTemplate& Item(WORD id, const char* pszClass, DWORD style, const char* pszText) {
        Add(id, pszClass, style, 5, Row(), 100, 12, pszText);
        return *this;
    }

private:
    short Row() const { return static_cast<short>(5 + 15 * GetItemCount()); }
};

ProbeTemplate StandardTemplate() {
    ProbeTemplate t("Probe");
    t.Item(kEdit, CDialogTemplate::Edit, WS_BORDER | ES_AUTOHSCROLL, "")
        .Item(kButton, CDialogTemplate::Button, BS_PUSHBUTTON, "Press")
        .Item(kCombo, CDialogTemplate::ComboBox, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, "")
        .Item(kList, CDialogTemplate::ListBox, LBS_SORT | LBS_NOTIFY | WS_BORDER, "")
        .Item(kCheck, CDialogTemplate::Button, BS_AUTOCHECKBOX, "Check")
        .Item(kStatic, CDialogTemplate::Static, SS_LEFT, "Label")
        .Item(IDOK, CDialogTemplate::Button, BS_DEFPUSHBUTTON, "OK")
        .Item(IDCANCEL, CDialogTemplate::Button, BS_PUSHBUTTON, "Cancel");
    return t;
}

// A dialog whose start runs a script (posted messages are then handled by the modal loop).
class CProbeDlg : public CDialog {
public:
    CProbeDlg() : CDialog(0) {}

    std::function<void(CProbeDlg&)> onInit;
    bool bThrowInInit = false;
    CString m_strText;
    CButton m_btnCheck;
    CComboBox m_cbItems;
    CListBox m_lbItems;
    CStatic m_stLabel;
    std::vector<std::string> log;

    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, kCheck, m_btnCheck);
        DDX_Text(pDX, kEdit, m_strText);
        DDX_Control(pDX, kCombo, m_cbItems);
        DDX_Control(pDX, kList, m_lbItems);
        DDX_Control(pDX, kStatic, m_stLabel);
    }
    BOOL OnInitDialog() override {
        log.push_back("init");
        if (bThrowInInit) throw std::runtime_error("init");
        CDialog::OnInitDialog();
        if (onInit) onInit(*this);
        return TRUE;
    }
    void OnOK() override {
        log.push_back("ok");
        CDialog::OnOK();
    }
    void OnPress() { log.push_back("press"); }
    void OnListChange() {
        CString s;
        m_lbItems.GetText(m_lbItems.GetCurSel(), s);
        log.push_back("list:" + std::string(s.c_str()));
    }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CProbeDlg, CDialog)
    ON_BN_CLICKED(kButton, OnPress)
    ON_LBN_SELCHANGE(kList, OnListChange)
END_MESSAGE_MAP()

void PostCommand(HWND hDlg, WORD id, WORD code = BN_CLICKED) {
    ::PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(::GetDlgItem(hDlg, id)));
}

}  // namespace

TEST(FrameworkDialog, StartShowsMembersAndOkTakesTheControlsBack) {
    ProbeTemplate t = StandardTemplate();
    CProbeDlg dlg;
    dlg.InitModalIndirect(t.Get());
    dlg.m_strText = "caf\xE9 au lait";
    std::string shown;
    HWND hDuring = nullptr;
    dlg.onInit = [&](CProbeDlg& d) {
        hDuring = d.m_hWnd;
        shown = CWnd::TextOf(::GetDlgItem(d.m_hWnd, kEdit)).c_str();
        // The controls are attached by the exchange, once.
        EXPECT_EQ(d.m_cbItems.m_hWnd, ::GetDlgItem(d.m_hWnd, kCombo));
        EXPECT_EQ(CWnd::FromHandlePermanent(::GetDlgItem(d.m_hWnd, kList)), &d.m_lbItems);
        ::SetDlgItemTextA(d.m_hWnd, kEdit, "typed \xE0 la main");
        PostCommand(d.m_hWnd, kButton);
        PostCommand(d.m_hWnd, IDOK);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shown, "caf\xE9 au lait");
    EXPECT_EQ(std::string(dlg.m_strText.c_str()), "typed \xE0 la main");
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"init", "press", "ok"}));
    // Everything detached when the dialog went.
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    EXPECT_EQ(dlg.m_lbItems.m_hWnd, nullptr);
    EXPECT_FALSE(::IsWindow(hDuring));
}

TEST(FrameworkDialog, CancelEscapeAndCloseLeaveTheMembers) {
    struct Case {
        const char* name;
        std::function<void(HWND)> close;
    } cases[] = {
        {"IDCANCEL", [](HWND h) { PostCommand(h, IDCANCEL); }},
        {"Escape", [](HWND h) {
             HWND hEdit = ::GetDlgItem(h, kEdit);
             ::PostMessageA(hEdit, WM_KEYDOWN, VK_ESCAPE, 0);
         }},
        {"close box", [](HWND h) { ::PostMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const Case& c : cases) {
        ProbeTemplate t = StandardTemplate();
        CProbeDlg dlg;
        dlg.InitModalIndirect(t.Get());
        dlg.m_strText = "kept";
        dlg.onInit = [&](CProbeDlg& d) {
            ::SetDlgItemTextA(d.m_hWnd, kEdit, "changed");
            c.close(d.m_hWnd);
        };
        EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.name;
        EXPECT_EQ(std::string(dlg.m_strText.c_str()), "kept") << c.name;
        EXPECT_EQ(dlg.log, (std::vector<std::string>{"init"})) << c.name;
    }
}

TEST(FrameworkDialog, FailuresEndDoModalWithMinusOne) {
    // A handler that throws at the start: the dialog ends, nothing escapes into the system.
    {
        ProbeTemplate t = StandardTemplate();
        CProbeDlg dlg;
        dlg.InitModalIndirect(t.Get());
        dlg.bThrowInInit = true;
        EXPECT_EQ(dlg.DoModal(), -1);
        EXPECT_EQ(dlg.m_hWnd, nullptr);
    }
    // A control of a class nobody registered.
    {
        ProbeTemplate t("Broken");
        t.Item(kEdit, "VortaneNoSuchClass", 0, "");
        CProbeDlg dlg;
        dlg.InitModalIndirect(t.Get());
        EXPECT_EQ(dlg.DoModal(), -1);
        EXPECT_EQ(dlg.m_hWnd, nullptr);
        EXPECT_TRUE(dlg.log.empty());
    }
    // A template id the module does not have.
    {
        CDialog dlg(4242);
        EXPECT_EQ(dlg.DoModal(), -1);
        EXPECT_EQ(dlg.m_hWnd, nullptr);
    }
}

TEST(FrameworkDialog, ListAndComboAccessorsAndNotifications) {
    ProbeTemplate t = StandardTemplate();
    CProbeDlg dlg;
    dlg.InitModalIndirect(t.Get());
    std::vector<std::string> combo;
    std::string bad;
    int nListSel = 0, nCheck = -1;
    dlg.onInit = [&](CProbeDlg& d) {
        for (const char* s : {"\\Hacks\\Old", "\\", "\\Hacks"}) d.m_cbItems.AddString(s);
        for (int i = 0; i < d.m_cbItems.GetCount(); ++i) {
            CString s;
            d.m_cbItems.GetLBText(i, s);
            combo.push_back(s.c_str());
        }
        // Indices the controls do not hold give empty texts, not garbage.
        CString s = "stale";
        d.m_cbItems.GetLBText(-1, s);
        bad += s.c_str();
        d.m_cbItems.GetLBText(99, s);
        bad += s.c_str();
        d.m_lbItems.GetText(0, s);
        bad += s.c_str();
        nListSel = d.m_lbItems.GetCurSel();

        d.m_lbItems.AddString("b.ips");
        d.m_lbItems.AddString("a.ips");
        d.m_lbItems.SetCurSel(1);
        PostCommand(d.m_hWnd, kList, LBN_SELCHANGE);
        d.m_btnCheck.SetCheck(BST_CHECKED);
        nCheck = d.m_btnCheck.GetCheck();
        d.m_stLabel.SetWindowText("path");
        PostCommand(d.m_hWnd, IDCANCEL);
    };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(combo, (std::vector<std::string>{"\\", "\\Hacks", "\\Hacks\\Old"}));
    EXPECT_EQ(bad, "");
    EXPECT_EQ(nListSel, LB_ERR);
    EXPECT_EQ(nCheck, BST_CHECKED);
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"init", "list:b.ips"}));
}

TEST(FrameworkDialog, ListOfSeveralSelectedItems) {
    HWND hParent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hParent, nullptr);
    struct Case {
        DWORD style;
        std::vector<int> select;
        int nMax;
        int nCount;                  // GetSelCount
        std::vector<int> items;      // GetSelItems with nMax
        int nCaret;
    } cases[] = {
        {LBS_EXTENDEDSEL, {}, 4, 0, {}, 0},
        {LBS_EXTENDEDSEL, {3, 0, 2}, 4, 3, {0, 2, 3}, 2},
        {LBS_EXTENDEDSEL, {3, 0, 2}, 2, 3, {0, 2}, 2},  // no more than asked for
        {0, {1}, 4, LB_ERR, {}, 1},                       // a single-selection list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.select));
        HWND hList = ::CreateWindowExA(0, "LISTBOX", "", WS_CHILD | LBS_NOTIFY | c.style, 0, 0, 100, 100, hParent,
                                       nullptr, nullptr, nullptr);
        ASSERT_NE(hList, nullptr);
        CListBox list;
        list.m_hWnd = hList;
        for (const char* s : {"a", "b", "c", "d"}) list.AddString(s);
        for (int i : c.select) {
            if (c.style) ::SendMessageA(hList, LB_SETSEL, TRUE, i);
            else list.SetCurSel(i);
        }
        if (!c.select.empty() && c.style) ::SendMessageA(hList, LB_SETCARETINDEX, c.select.back(), FALSE);
        EXPECT_EQ(list.GetSelCount(), c.nCount);
        std::vector<int> items(8, -7);
        const int n = list.GetSelItems(c.nMax, items.data());
        EXPECT_EQ(items[static_cast<size_t>(c.nMax)], -7) << "written past the room given";
        items.resize(n > 0 ? static_cast<size_t>(n) : 0);
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(list.GetCaretIndex(), c.nCaret);
        EXPECT_EQ(list.GetSel(c.nCaret) > 0, !c.select.empty());
        EXPECT_EQ(list.GetSel(9), LB_ERR);
        list.m_hWnd = nullptr;
        ::DestroyWindow(hList);
    }
    ::DestroyWindow(hParent);
}

TEST(FrameworkDialog, FileOpensExistingFilesOnly) {
    testpaths::TempDir temp;
    const std::string& dir = temp.Path();
    const std::string file = temp.File("readme.txt");
    ASSERT_TRUE(testpaths::WriteFileBytes(file, "text"));

    CFile f;
    EXPECT_TRUE(f.Open(file.c_str(), CFile::modeRead | CFile::shareDenyNone));
    EXPECT_TRUE(f.IsOpen());
    // Another reader (the viewer) still gets in while it is open.
    CFile other;
    EXPECT_TRUE(other.Open(file.c_str(), CFile::modeRead | CFile::shareDenyNone));
    f.Close();
    EXPECT_FALSE(f.IsOpen());
    EXPECT_FALSE(f.Open((dir + "\\missing.txt").c_str(), CFile::modeRead));
    EXPECT_FALSE(f.Open(dir.c_str(), CFile::modeRead)) << "a folder is not a readable file";
    EXPECT_FALSE(f.Open("", CFile::modeRead));
    EXPECT_FALSE(f.Open(nullptr, CFile::modeRead));
}
