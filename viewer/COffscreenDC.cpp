#include "viewer/COffscreenDC.h"

namespace {

bool HoldsArea(const CBitmap& bmp, int cx, int cy) {
    BITMAP bm = {};
    return bmp.GetSafeHandle() && ::GetObjectA(bmp.GetSafeHandle(), sizeof(bm), &bm) &&
           bm.bmWidth >= cx && bm.bmHeight >= cy;
}

}  // namespace

COffscreenDC::COffscreenDC(CDC* pTargetDC, CBitmap* pKeptBitmap)
    : m_pOldBitmap(nullptr), m_pTargetDC(pTargetDC), m_bDirect(false) {
    if (!m_pTargetDC || !m_pTargetDC->m_hDC) return;
    m_pTargetDC->GetClipBox(&m_rcClip);

    CBitmap& bmp = pKeptBitmap ? *pKeptBitmap : m_bitmap;
    const int cx = m_rcClip.Width(), cy = m_rcClip.Height();
    if (CreateCompatibleDC(m_pTargetDC) &&
        (HoldsArea(bmp, cx, cy) || bmp.CreateCompatibleBitmap(m_pTargetDC, cx, cy)))
        m_pOldBitmap = SelectObject(&bmp);
    if (!m_pOldBitmap) {
        DeleteDC();
        m_bitmap.DeleteObject();
        Attach(m_pTargetDC->m_hDC);
        m_bDirect = true;
        return;
    }
    SetWindowOrg(m_rcClip.left, m_rcClip.top);
    FillSolidRect(m_rcClip, m_pTargetDC->GetBkColor());
}

COffscreenDC::~COffscreenDC() {
    if (m_bDirect) {
        Detach();
        return;
    }
    if (m_pOldBitmap) {
        m_pTargetDC->BitBlt(m_rcClip.left, m_rcClip.top, m_rcClip.Width(), m_rcClip.Height(), this,
                            m_rcClip.left, m_rcClip.top, SRCCOPY);
        SelectObject(m_pOldBitmap);
    }
    // m_bitmap (or the caller's kept bitmap), now deselected, and the memory DC are deleted by
    // their destructors.
}
