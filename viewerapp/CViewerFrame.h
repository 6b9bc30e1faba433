#pragma once
// The viewer program's top-level window: one viewer control filling the client area, the
// shown file's name in the title, and menus in the user's language: File (Open..., Reload,
// Exit; Ctrl+O and F5 are the frame's accelerators), Search (find and go-to, whose keys are
// the control's) and View, the control's own commands (ViewCommands), shown as the control's
// state is each time the menu opens and passed on to the control.
// A find or go-to started from the command line answers on the standard output, one line,
// instead of the control's boxes.

#include <string>

#include "framework/CWnd.h"
#include "framework/UniqueHandle.h"
#include "viewer/CBFViewCtrl.h"

class CViewerFrame : public CWnd {
public:
    static constexpr UINT kViewId = 100;
    enum MenuId : UINT { ID_FIND = 200, ID_FIND_NEXT, ID_FIND_PREVIOUS, ID_GO_TO, ID_OPEN, ID_RELOAD, ID_EXIT };

    CViewerFrame();
    ~CViewerFrame() override;

    // The frame, shown, with its control; nWidth/nHeight 0 take the system's default size.
    BOOL CreateFrame(int nWidth, int nHeight);
    // Opens the file in the control (type detected, repainted); FALSE if it cannot be shown.
    // The path stays the one Reload opens, shown or not.
    BOOL ShowFile(const std::string& strPath);
    // The frame's keys (Ctrl+O, F5), for the message loop to try before it dispatches: TRUE
    // when the message was one of them and has been run.
    BOOL TranslateFrameKeys(MSG* pMsg);
    // Selects file offsets nStart up to nEnd (-1: to the end of the file) in the control.
    BOOL Select(LONGLONG nStart, LONGLONG nEnd);
    // Closes the frame nMilliseconds after now.
    void CloseAfter(int nMilliseconds);
    // The control's context menu, as the keyboard asks for it, once the messages queued
    // before have run (the window shown and painted).
    void OpenContextMenu();
    // The find box on strText (ANSI code page), and the find from the top as its Find Next
    // would start it; FALSE when the text cannot be searched in this file.
    BOOL FindFromCommandLine(const std::string& strText);
    // FALSE when strPlace is no place in this file.
    BOOL GoToFromCommandLine(const std::string& strPlace);
    // The command line's find or go-to: not asked, still running, done, or failed (nothing
    // found, cancelled, unreadable, or no place).
    enum class ScriptedSearch { None, Running, Done, Failed };
    ScriptedSearch GetScriptedSearch() const { return m_scripted; }

    CBFViewCtrl m_view;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    void OnTimer(UINT_PTR nIDEvent);
    void OnContentChanged(NMHDR* pHdr, LRESULT* pResult);
    void OnSearchDone(NMHDR* pHdr, LRESULT* pResult);
    void OnFind();
    void OnFindNext();
    void OnFindPrevious();
    void OnGoTo();
    // A file dialog; the file chosen is shown.
    void OnOpen();
    // The same path opened again, at the same top row while the file still reaches it, else
    // at its top.
    void OnReload();
    void OnExit();
    void OnInitMenuPopup(HMENU hPopup, UINT nIndex, BOOL bSysMenu);
    void OnViewCommand(UINT nId);

    DECLARE_MESSAGE_MAP()

private:
    void SetTitleFor(const char* pszPath, bool bShown);
    void EndScripted(bool bDone, const std::string& strLine);

    std::string m_strPath;  // what Reload opens
    ScopedAccel m_accel;
    HMENU m_hViewMenu = nullptr;  // the bar's
    ScriptedSearch m_scripted = ScriptedSearch::None;
    bool m_bScriptedFind = false;  // else a go-to
};
