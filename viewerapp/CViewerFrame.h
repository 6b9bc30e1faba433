#pragma once
// The viewer program's top-level window: one viewer control filling the client area, the
// shown file's name in the title.

#include <string>

#include "framework/CWnd.h"
#include "viewer/CBFViewCtrl.h"

class CViewerFrame : public CWnd {
public:
    static constexpr UINT kViewId = 100;

    CViewerFrame();
    ~CViewerFrame() override;

    // The frame, shown, with its control; nWidth/nHeight 0 take the system's default size.
    BOOL CreateFrame(int nWidth, int nHeight);
    // Opens the file in the control (type detected, repainted); FALSE if it cannot be shown.
    BOOL ShowFile(const std::string& strPath);
    // Selects file offsets nStart up to nEnd (-1: to the end of the file) in the control.
    BOOL Select(LONGLONG nStart, LONGLONG nEnd);
    // Closes the frame nMilliseconds after now.
    void CloseAfter(int nMilliseconds);

    CBFViewCtrl m_view;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnSize(UINT nType, int cx, int cy);
    void OnDestroy();
    void OnTimer(UINT_PTR nIDEvent);
    void OnContentChanged(NMHDR* pHdr, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()

private:
    void SetTitleFor(const char* pszPath, bool bShown);
};
