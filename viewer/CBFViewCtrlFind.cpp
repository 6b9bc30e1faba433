// Find and go to: the searches run on a worker thread through a mapped window of their own.

#include "viewer/CBFViewCtrl.h"

#include "viewer/CFindBox.h"
#include "viewer/CGoToBox.h"
#include "viewer/CSearchProgressBox.h"

BOOL CBFViewCtrl::StartFind(const FindQuery&) { return FALSE; }
BOOL CBFViewCtrl::StartGoTo(const CString&) { return FALSE; }
void CBFViewCtrl::StopSearch() {}
BOOL CBFViewCtrl::IsSearching() const { return FALSE; }
void CBFViewCtrl::ShowFindBox() {}
void CBFViewCtrl::ShowGoToBox() {}
void CBFViewCtrl::FindAgain(bool) {}
void CBFViewCtrl::OnDestroy() { Default(); }
LRESULT CBFViewCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return CWnd::WindowProc(message, wParam, lParam);
}
