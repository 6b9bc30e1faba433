// Run-time classes, message maps and the application object of our class library.
#include <gtest/gtest.h>

#include "fileaccess/CMemMapFile2.h"
#include "framework/CDialog.h"
#include "framework/CWinApp.h"
#include "plugin/CPluginApp.h"
#include "tests/support/TestPaths.h"

TEST(RuntimeClass, NamesBasesAndKinds) {
    CMemMapFile2 mmf;
    const CRuntimeClass* rc = mmf.GetRuntimeClass();
    EXPECT_STREQ(rc->m_lpszClassName, "CMemMapFile2");
    EXPECT_EQ(rc->m_pBaseClass, RUNTIME_CLASS(CObject));
    EXPECT_EQ(rc->m_wSchema, 0xFFFFu);
    EXPECT_EQ(rc->CreateObject(), nullptr);
    EXPECT_TRUE(mmf.IsKindOf(RUNTIME_CLASS(CObject)));
    EXPECT_FALSE(mmf.IsKindOf(RUNTIME_CLASS(CWnd)));

    CDialog dlg(1000);
    EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CWnd)));
    EXPECT_TRUE(dlg.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_FALSE(dlg.IsKindOf(RUNTIME_CLASS(CMemMapFile2)));
    EXPECT_STREQ(theApp.GetRuntimeClass()->m_lpszClassName, "CWinApp");
}

namespace {

class CBaseTarget : public CCmdTarget {
public:
    int base = 0, shared = 0;
    void OnBase() { ++base; }
    void OnShared() { ++shared; }

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBaseTarget, CCmdTarget)
    ON_BN_CLICKED(10, OnBase)
    ON_BN_CLICKED(20, OnShared)
END_MESSAGE_MAP()

class CDerivedTarget : public CBaseTarget {
public:
    int derived = 0, selchange = 0;
    void OnDerived() { ++derived; }
    void OnSelchange() { ++selchange; }

protected:
    DECLARE_MESSAGE_MAP()
};

// The derived class's own entry for 20 comes first in the chain.
BEGIN_MESSAGE_MAP(CDerivedTarget, CBaseTarget)
    ON_BN_CLICKED(20, OnDerived)
    ON_CBN_SELCHANGE(30, OnSelchange)
END_MESSAGE_MAP()

}  // namespace

TEST(MessageMap, DispatchWalksTheClassChain) {
    CDerivedTarget t;
    EXPECT_TRUE(t.OnCmdMsg(10, BN_CLICKED));   // inherited
    EXPECT_TRUE(t.OnCmdMsg(20, BN_CLICKED));   // overridden
    EXPECT_TRUE(t.OnCmdMsg(30, CBN_SELCHANGE));
    EXPECT_FALSE(t.OnCmdMsg(30, BN_CLICKED));  // right id, other code
    EXPECT_FALSE(t.OnCmdMsg(99, BN_CLICKED));
    EXPECT_EQ(t.base, 1);
    EXPECT_EQ(t.derived, 1);
    EXPECT_EQ(t.shared, 0);
    EXPECT_EQ(t.selchange, 1);

    CBaseTarget b;
    EXPECT_TRUE(b.OnCmdMsg(20, BN_CLICKED));
    EXPECT_EQ(b.shared, 1);
}

TEST(PluginApp, IsTheOneApplicationAndTakesItsTitleFromTheModule) {
    EXPECT_EQ(AfxGetApp(), &theApp);
    EXPECT_EQ(theApp.m_pszAppName, nullptr);  // constructed with no name of its own

    // What the DLL's start-up does, with the plug-in's resources: the title names the
    // message boxes.
    HMODULE res = LoadLibraryExA(testpaths::PluginDll().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(res, nullptr);
    HINSTANCE hInst = reinterpret_cast<HINSTANCE>(res);
    AfxDllAttach(hInst);
    EXPECT_EQ(theApp.m_hInstance, hInst);
    EXPECT_EQ(AfxGetInstanceHandle(), hInst);
    EXPECT_STREQ(AfxGetAppName(), "VORTANE");
    AfxDllDetach();
    FreeLibrary(res);
}

TEST(WinApp, WithoutATitleResourceTheModuleNameIsTheTitle) {
    // This test program has no title resource: its file name stands in.
    AfxDllAttach(GetModuleHandleA(nullptr));
    EXPECT_STREQ(AfxGetAppName(), "win_tests");
    AfxDllDetach();
}
