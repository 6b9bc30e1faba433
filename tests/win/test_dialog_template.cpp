// The patch dialog's template as the built DLL carries it: the dialog header and every control
// read from the RT_DIALOG resource itself, and a dialog made from it showing the texts.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/UniqueHandle.h"
#include "res/resource.h"
#include "tests/support/TestPaths.h"

namespace {

const char kViewerClass[] = "CBFViewCtrl";

// A name or an ordinal, as a template stores menus, classes and texts.
struct NameOrOrdinal {
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::wstring name;
};

struct TemplateItem {
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    int id = 0;
    NameOrOrdinal cls, text;
};

struct DialogTemplate {
    bool isEx = false;
    DWORD style = 0;
    short cx = 0, cy = 0;
    WORD pointSize = 0;
    std::wstring face;
    std::vector<TemplateItem> items;
};

// Reads little-endian fields within the resource's bytes; every read past the end fails.
class TemplateReader {
public:
    TemplateReader(const BYTE* p, size_t n) : m_p(p), m_n(n) {}

    bool Word(WORD* w) {
        if (m_n - m_pos < 2 || m_pos > m_n) return false;
        *w = static_cast<WORD>(m_p[m_pos] | (m_p[m_pos + 1] << 8));
        m_pos += 2;
        return true;
    }
    bool Short(short* s) {
        WORD w;
        if (!Word(&w)) return false;
        *s = static_cast<short>(w);
        return true;
    }
    bool Dword(DWORD* d) {
        WORD lo, hi;
        if (!Word(&lo) || !Word(&hi)) return false;
        *d = lo | (DWORD(hi) << 16);
        return true;
    }
    bool String(std::wstring* s) {
        s->clear();
        for (WORD w; Word(&w);) {
            if (w == 0) return true;
            s->push_back(static_cast<wchar_t>(w));
        }
        return false;
    }
    bool NameOrOrd(NameOrOrdinal* v) {
        WORD first;
        if (!Word(&first)) return false;
        v->isOrdinal = first == 0xFFFF;
        if (v->isOrdinal) return Word(&v->ordinal);
        v->name.clear();
        if (first == 0) return true;
        m_pos -= 2;
        return String(&v->name);
    }
    bool Skip(size_t n) {
        if (n > m_n - m_pos) return false;
        m_pos += n;
        return true;
    }
    // Items start on 32-bit boundaries of the resource, which itself starts on one.
    bool AlignDword() { return Skip((4 - m_pos % 4) % 4); }

private:
    const BYTE* m_p;
    size_t m_n;
    size_t m_pos = 0;
};

// The classic form (what windres writes for DIALOG) and the extended one (DIALOGEX).
bool ParseTemplate(const BYTE* p, size_t n, DialogTemplate* t) {
    TemplateReader r(p, n);
    WORD version = 0, signature = 0, count = 0;
    DWORD helpId, exStyle;
    short x, y;
    if (n >= 4) {
        TemplateReader probe(p, n);
        probe.Word(&version);
        probe.Word(&signature);
    }
    t->isEx = version == 1 && signature == 0xFFFF;
    if (t->isEx) {
        if (!r.Skip(4) || !r.Dword(&helpId) || !r.Dword(&exStyle) || !r.Dword(&t->style)) return false;
    } else if (!r.Dword(&t->style) || !r.Dword(&exStyle)) {
        return false;
    }
    NameOrOrdinal menu, cls;
    std::wstring caption;
    if (!r.Word(&count) || !r.Short(&x) || !r.Short(&y) || !r.Short(&t->cx) || !r.Short(&t->cy) ||
        !r.NameOrOrd(&menu) || !r.NameOrOrd(&cls) || !r.String(&caption))
        return false;
    if (t->style & DS_SETFONT) {
        if (!r.Word(&t->pointSize)) return false;
        if (t->isEx && !r.Skip(4)) return false;  // weight, italic, character set
        if (!r.String(&t->face)) return false;
    }
    for (WORD i = 0; i < count; ++i) {
        TemplateItem item;
        WORD extra = 0;
        if (!r.AlignDword()) return false;
        if (t->isEx) {
            DWORD id;
            if (!r.Dword(&helpId) || !r.Dword(&exStyle) || !r.Dword(&item.style) || !r.Short(&item.x) ||
                !r.Short(&item.y) || !r.Short(&item.cx) || !r.Short(&item.cy) || !r.Dword(&id))
                return false;
            item.id = static_cast<int>(id);
        } else {
            WORD id;
            if (!r.Dword(&item.style) || !r.Dword(&exStyle) || !r.Short(&item.x) || !r.Short(&item.y) ||
                !r.Short(&item.cx) || !r.Short(&item.cy) || !r.Word(&id))
                return false;
            item.id = static_cast<short>(id);
        }
        if (!r.NameOrOrd(&item.cls) || !r.NameOrOrd(&item.text) || !r.Word(&extra) || !r.Skip(extra))
            return false;
        t->items.push_back(item);
    }
    return true;
}

// The text as the system's ANSI functions would give it on a Western system; "?" marks a
// character that code page 1252 cannot hold.
std::string To1252(const std::wstring& w) {
    if (w.empty()) return std::string();
    std::string s(w.size() * 2, '\0');
    BOOL bDefault = FALSE;
    const int n = WideCharToMultiByte(1252, 0, w.data(), static_cast<int>(w.size()), &s[0],
                                      static_cast<int>(s.size()), nullptr, &bDefault);
    s.resize(n > 0 ? n : 0);
    return bDefault ? s + " (with unmappable characters)" : s;
}

enum class Kind { PushButton, DefPushButton, CheckBox, Static, Edit, Combo, List, Viewer };

struct ControlRow {
    int id;
    Kind kind;
    const char* text;  // Windows-1252 bytes
    short x, y, cx, cy;
};

// Template 1000 in template order, which is also the tab order.
const ControlRow kControls[] = {
    {IDOK, Kind::DefPushButton, "OK", 80, 255, 50, 14},
    {IDCANCEL, Kind::PushButton, "Cancel", 135, 255, 50, 14},
    {-1, Kind::Static, "ROM a modifier", 5, 5, 50, 8},
    {IDC_ROM_NAME, Kind::Edit, "", 10, 15, 175, 14},
    {-1, Kind::Static, "S\xE9lection du r\xE9pertoire contenant les fichiers IPS:", 5, 35, 156, 8},
    {IDC_BASE_FOLDER, Kind::Edit, "", 10, 45, 160, 14},
    {IDC_BROWSE_BASE, Kind::PushButton, "...", 170, 45, 14, 14},
    {-1, Kind::Static, "S\xE9lection du ou des fichier(s) IPS \xE0 appliquer", 5, 100, 142, 8},
    {IDC_FOLDERS, Kind::Combo, "", 10, 110, 175, 66},
    {IDC_PATCHES, Kind::List, "", 9, 125, 176, 110},
    {IDC_VIEWER, Kind::Viewer, "Custom1", 190, 15, 385, 255},
    {IDC_FONT, Kind::PushButton, "Police...", 525, 0, 50, 14},
    {IDC_CREDITS, Kind::Static, "-=Zerfal=- && Ombrik", 5, 256, 62, 12},
    {-1, Kind::Static, "S\xE9lection du r\xE9pertoire de sortie:", 5, 65, 102, 8},
    {IDC_OUTPUT_FOLDER, Kind::Edit, "", 10, 75, 160, 14},
    {IDC_BROWSE_OUTPUT, Kind::PushButton, "...", 170, 75, 14, 14},
    {IDC_README_PATH, Kind::Static, "", 185, 5, 285, 8},
    {IDC_LAUNCH, Kind::CheckBox, "Lancer la ROM patch\xE9""e dans l'\xE9mulateur.", 10, 240, 175, 10},
};
const size_t kNumControls = sizeof kControls / sizeof kControls[0];

// What the style of each kind must and must not hold; `type` is compared under `typeMask`.
struct KindStyle {
    WORD atom;            // predefined class, 0 for the viewer
    const char* liveClass;
    DWORD typeMask, type;
    DWORD must, mustNot;
};

KindStyle StyleOf(Kind k) {
    const DWORD common = WS_VISIBLE | WS_CHILD | WS_TABSTOP;
    const DWORD enabled = WS_DISABLED;
    switch (k) {
    case Kind::PushButton: return {0x80, "Button", BS_TYPEMASK, BS_PUSHBUTTON, common, enabled};
    case Kind::DefPushButton: return {0x80, "Button", BS_TYPEMASK, BS_DEFPUSHBUTTON, common, enabled};
    case Kind::CheckBox: return {0x80, "Button", BS_TYPEMASK, BS_AUTOCHECKBOX, common, enabled};
    // "&&" must show as one ampersand: the static may not skip the prefix processing.
    case Kind::Static: return {0x82, "Static", SS_TYPEMASK, SS_LEFT, WS_VISIBLE | WS_CHILD,
                               WS_TABSTOP | WS_DISABLED | SS_NOPREFIX};
    case Kind::Edit: return {0x81, "Edit", 0, 0, common | WS_DISABLED | WS_BORDER | ES_AUTOHSCROLL, 0};
    case Kind::Combo: return {0x85, "ComboBox", 0x3, CBS_DROPDOWNLIST, common | CBS_SORT | WS_VSCROLL, enabled};
    case Kind::List:
        return {0x83, "ListBox", 0, 0,
                common | LBS_SORT | LBS_NOTIFY | LBS_EXTENDEDSEL | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT,
                enabled | LBS_MULTIPLESEL};
    case Kind::Viewer: return {0, kViewerClass, 0, 0, common | WS_BORDER, enabled};
    }
    return {};
}

std::string Hex(DWORD v) {
    char buf[16];
    snprintf(buf, sizeof buf, "0x%08lX", static_cast<unsigned long>(v));
    return buf;
}

void ExpectStyle(DWORD style, const KindStyle& k) {
    EXPECT_EQ(style & k.typeMask, k.type) << "style " << Hex(style);
    EXPECT_EQ(style & k.must, k.must) << "style " << Hex(style) << " lacks " << Hex(k.must & ~style);
    EXPECT_EQ(style & k.mustNot, 0u) << "style " << Hex(style) << " has " << Hex(style & k.mustNot);
}

std::string RowTrace(size_t i) {
    return "control #" + std::to_string(i + 1) + " id " + std::to_string(kControls[i].id);
}

class DialogTemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_module.Reset(LoadLibraryA(testpaths::PluginDll().c_str()));
        ASSERT_TRUE(m_module) << testpaths::PluginDll() << " error " << GetLastError();
    }
    HINSTANCE Instance() const { return m_module.Get(); }

    ScopedModule m_module;
};

// Stands in for the viewer while the template is made into a dialog: the control's own class
// is registered by the DLL only for the pop-up, and this test is about the template's texts.
class ViewerClassStandIn {
public:
    explicit ViewerClassStandIn(HINSTANCE hInstance) : m_hInstance(hInstance) {
        WNDCLASSA existing;
        if (GetClassInfoA(hInstance, kViewerClass, &existing)) return;
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = hInstance;
        wc.lpszClassName = kViewerClass;
        m_bRegistered = RegisterClassA(&wc) != 0;
    }
    ~ViewerClassStandIn() {
        if (m_bRegistered) UnregisterClassA(kViewerClass, m_hInstance);
    }
    ViewerClassStandIn(const ViewerClassStandIn&) = delete;
    ViewerClassStandIn& operator=(const ViewerClassStandIn&) = delete;

private:
    HINSTANCE m_hInstance;
    bool m_bRegistered = false;
};

INT_PTR CALLBACK PlainDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

struct DialogDestroyer {
    void operator()(HWND h) const { DestroyWindow(h); }
};
using ScopedDialog = std::unique_ptr<HWND__, DialogDestroyer>;

std::string WindowText1252(HWND h) {
    const int n = GetWindowTextLengthW(h);
    std::wstring w(n + 1, L'\0');
    w.resize(GetWindowTextW(h, &w[0], n + 1));
    return To1252(w);
}

// The client area as the control paints it into a memory bitmap, 32-bit pixels row by row.
std::vector<DWORD> PrintedPixels(HWND h) {
    RECT rc;
    GetClientRect(h, &rc);
    HDC hScreen = GetDC(nullptr);
    HDC hdc = CreateCompatibleDC(hScreen);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = rc.right;
    bi.bmiHeader.biHeight = -rc.bottom;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hbm = CreateDIBSection(hScreen, &bi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    std::vector<DWORD> pixels;
    if (hdc && hbm && pBits) {
        HGDIOBJ old = SelectObject(hdc, hbm);
        PatBlt(hdc, 0, 0, rc.right, rc.bottom, WHITENESS);
        SendMessageA(h, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hdc), PRF_CLIENT | PRF_ERASEBKGND);
        GdiFlush();
        const DWORD* p = static_cast<const DWORD*>(pBits);
        pixels.assign(p, p + rc.right * rc.bottom);
        SelectObject(hdc, old);
    }
    if (hbm) DeleteObject(hbm);
    if (hdc) DeleteDC(hdc);
    ReleaseDC(nullptr, hScreen);
    return pixels;
}

}  // namespace

TEST_F(DialogTemplateTest, ResourceMatchesTheTable) {
    HRSRC hRes = FindResourceA(Instance(), MAKEINTRESOURCEA(IDD_APPLY_PATCH), MAKEINTRESOURCEA(5) /* RT_DIALOG */);
    ASSERT_NE(hRes, nullptr);
    HGLOBAL hData = LoadResource(Instance(), hRes);
    ASSERT_NE(hData, nullptr);
    const BYTE* p = static_cast<const BYTE*>(LockResource(hData));
    ASSERT_NE(p, nullptr);
    DialogTemplate t;
    ASSERT_TRUE(ParseTemplate(p, SizeofResource(Instance(), hRes), &t)) << "truncated template";

    const DWORD dialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    EXPECT_EQ(t.style & dialogStyle, dialogStyle) << "style " << Hex(t.style);
    EXPECT_EQ(t.style & (WS_CHILD | WS_VISIBLE | WS_DISABLED), 0u) << "style " << Hex(t.style);
    EXPECT_EQ(t.cx, 577);
    EXPECT_EQ(t.cy, 271);
    EXPECT_EQ(t.pointSize, 8);
    EXPECT_EQ(To1252(t.face), "MS Sans Serif");

    ASSERT_EQ(t.items.size(), kNumControls);
    for (size_t i = 0; i < kNumControls; ++i) {
        const ControlRow& row = kControls[i];
        const TemplateItem& item = t.items[i];
        const KindStyle k = StyleOf(row.kind);
        SCOPED_TRACE(RowTrace(i));
        EXPECT_EQ(item.id, row.id);
        if (k.atom) {
            EXPECT_TRUE(item.cls.isOrdinal && item.cls.ordinal == k.atom)
                << "class " << (item.cls.isOrdinal ? Hex(item.cls.ordinal) : To1252(item.cls.name));
        } else {
            // windres writes a class name in capitals; the system looks classes up ignoring case.
            EXPECT_FALSE(item.cls.isOrdinal);
            EXPECT_STRCASEEQ(To1252(item.cls.name).c_str(), kViewerClass);
        }
        EXPECT_FALSE(item.text.isOrdinal);
        EXPECT_EQ(To1252(item.text.name), row.text);
        EXPECT_EQ(item.x, row.x);
        EXPECT_EQ(item.y, row.y);
        EXPECT_EQ(item.cx, row.cx);
        EXPECT_EQ(item.cy, row.cy);
        ExpectStyle(item.style, k);
    }
}

TEST_F(DialogTemplateTest, DialogMadeFromItShowsTheTexts) {
    ViewerClassStandIn viewerClass(Instance());
    ScopedDialog dialog(CreateDialogParamA(Instance(), MAKEINTRESOURCEA(IDD_APPLY_PATCH), nullptr,
                                           PlainDialogProc, 0));
    ASSERT_TRUE(dialog) << "error " << GetLastError();

    // The children in creation order are the template's controls, in its order.
    HWND h = GetWindow(dialog.get(), GW_CHILD);
    for (size_t i = 0; i < kNumControls; ++i, h = GetWindow(h, GW_HWNDNEXT)) {
        SCOPED_TRACE(RowTrace(i));
        ASSERT_NE(h, nullptr);
        const ControlRow& row = kControls[i];
        const KindStyle k = StyleOf(row.kind);
        EXPECT_EQ(static_cast<short>(GetDlgCtrlID(h)), row.id);
        char cls[64] = {};
        GetClassNameA(h, cls, sizeof cls);
        EXPECT_STRCASEEQ(cls, k.liveClass);
        EXPECT_EQ(WindowText1252(h), row.text);
        EXPECT_EQ(IsWindowEnabled(h) != FALSE, row.kind != Kind::Edit);
        // A live control keeps its type and the bits that decide focus and input; the dialog
        // turns a border into a sunken edge, and a list hides its scroll bar while it is empty.
        const DWORD style = static_cast<DWORD>(GetWindowLongA(h, GWL_STYLE));
        const DWORD kept = WS_VISIBLE | WS_CHILD | WS_TABSTOP | WS_DISABLED;
        ExpectStyle(style, {k.atom, k.liveClass, k.typeMask, k.type, k.must & kept, k.mustNot & kept});
        if (k.must & WS_BORDER) {
            EXPECT_TRUE((style & WS_BORDER) || (GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
                << "no border";
        }

        // The position: each of x, y, width and height converted from dialog units.
        RECT rc;
        GetWindowRect(h, &rc);
        MapWindowPoints(nullptr, dialog.get(), reinterpret_cast<POINT*>(&rc), 2);
        RECT units = {row.x, row.y, row.cx, row.cy};
        MapDialogRect(dialog.get(), &units);
        EXPECT_EQ(rc.left, units.left);
        EXPECT_EQ(rc.top, units.top);
        EXPECT_EQ(rc.right - rc.left, units.right);
        if (row.kind != Kind::Combo) {  // a combo box's template height includes its drop-down
            EXPECT_EQ(rc.bottom - rc.top, units.bottom);
        }
    }
    EXPECT_EQ(h, nullptr) << "more controls than the table holds";

    // The credits show one ampersand: painted like a static holding a single "&" that skips
    // prefix processing, and unlike one that shows both.
    HWND hCredits = GetDlgItem(dialog.get(), IDC_CREDITS);
    ASSERT_NE(hCredits, nullptr);
    RECT rc;
    GetWindowRect(hCredits, &rc);
    MapWindowPoints(nullptr, dialog.get(), reinterpret_cast<POINT*>(&rc), 2);
    auto reference = [&](const char* text) {
        ScopedDialog st(CreateWindowExA(0, "STATIC", text, WS_CHILD | SS_LEFT | SS_NOPREFIX, rc.left,
                                        rc.top, rc.right - rc.left, rc.bottom - rc.top, dialog.get(),
                                        nullptr, nullptr, nullptr));
        SendMessageA(st.get(), WM_SETFONT, SendMessageA(hCredits, WM_GETFONT, 0, 0), FALSE);
        return PrintedPixels(st.get());
    };
    const std::vector<DWORD> shown = PrintedPixels(hCredits);
    ASSERT_FALSE(shown.empty());
    const std::vector<DWORD> single = reference("-=Zerfal=- & Ombrik");
    const std::vector<DWORD> both = reference("-=Zerfal=- && Ombrik");
    ASSERT_TRUE(single != both) << "the two references must differ for the comparison to tell";
    EXPECT_TRUE(shown == single) << (shown == both ? "the credits show two ampersands"
                                                    : "the credits show neither text");
}
