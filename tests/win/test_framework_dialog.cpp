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
#include "framework/CFile.h"
#include "framework/CListBox.h"
#include "framework/CStatic.h"
#include "tests/support/TestPaths.h"

namespace {

enum : WORD { kEdit = 100, kButton = 101, kCombo = 102, kList = 103, kCheck = 104, kStatic = 105 };

// A DLGTEMPLATE with its items, laid out as the dialog manager reads it (WORD- and
// DWORD-aligned, UTF-16 texts).
class TemplateBuilder {
public:
    explicit TemplateBuilder(const char* pszCaption) {
        DLGTEMPLATE t = {};
        t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
        t.cx = 200;
        t.cy = 120;
        Append(&t, sizeof t);
        Word(0);  // no menu
        Word(0);  // the default class
        Text(pszCaption);
        Word(8);
        Text("MS Sans Serif");
    }
    // Atom 0x80 button, 0x81 edit, 0x82 static, 0x83 list box, 0x85 combo box; or a class name.
    TemplateBuilder& Item(WORD id, WORD atom, const char* pszClass, DWORD style, const char* pszText) {
        Align(4);
        DLGITEMTEMPLATE it = {};
        it.style = WS_CHILD | WS_VISIBLE | style;
        it.x = 5;
        it.y = static_cast<short>(5 + 15 * m_nItems);
        it.cx = 100;
        it.cy = id == kCombo ? 60 : 12;
        it.id = id;
        Append(&it, sizeof it);
        if (pszClass) {
            Text(pszClass);
        } else {
            Word(0xFFFF);
            Word(atom);
        }
        Text(pszText);
        Word(0);  // no creation data
        ++m_nItems;
        reinterpret_cast<DLGTEMPLATE*>(m_bytes.data())->cdit = static_cast<WORD>(m_nItems);
        return *this;
    }
    LPCDLGTEMPLATEA Get() const { return reinterpret_cast<LPCDLGTEMPLATEA>(m_bytes.data()); }

private:
    void Append(const void* p, size_t n) {
        const BYTE* b = static_cast<const BYTE*>(p);
        m_bytes.insert(m_bytes.end(), b, b + n);
    }
    void Word(WORD w) { Append(&w, sizeof w); }
    void Text(const char* psz) {
        for (; *psz; ++psz) Word(static_cast<BYTE>(*psz));
        Word(0);
    }
    void Align(size_t n) {
        while (m_bytes.size() % n) m_bytes.push_back(0);
    }
    std::vector<BYTE> m_bytes;
    int m_nItems = 0;
};

TemplateBuilder StandardTemplate() {
    TemplateBuilder t("Probe");
    t.Item(kEdit, 0x81, nullptr, WS_BORDER | ES_AUTOHSCROLL, "")
        .Item(kButton, 0x80, nullptr, BS_PUSHBUTTON, "Press")
        .Item(kCombo, 0x85, nullptr, CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL, "")
        .Item(kList, 0x83, nullptr, LBS_SORT | LBS_NOTIFY | WS_BORDER, "")
        .Item(kCheck, 0x80, nullptr, BS_AUTOCHECKBOX, "Check")
        .Item(kStatic, 0x82, nullptr, SS_LEFT, "Label")
        .Item(IDOK, 0x80, nullptr, BS_DEFPUSHBUTTON, "OK")
        .Item(IDCANCEL, 0x80, nullptr, BS_PUSHBUTTON, "Cancel");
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
    TemplateBuilder t = StandardTemplate();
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
        TemplateBuilder t = StandardTemplate();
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
        TemplateBuilder t = StandardTemplate();
        CProbeDlg dlg;
        dlg.InitModalIndirect(t.Get());
        dlg.bThrowInInit = true;
        EXPECT_EQ(dlg.DoModal(), -1);
        EXPECT_EQ(dlg.m_hWnd, nullptr);
    }
    // A control of a class nobody registered.
    {
        TemplateBuilder t("Broken");
        t.Item(kEdit, 0, "VortaneNoSuchClass", 0, "");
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
    TemplateBuilder t = StandardTemplate();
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
