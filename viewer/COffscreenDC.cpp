#include "viewer/COffscreenDC.h"

COffscreenDC::COffscreenDC(CDC* pTargetDC)
    : m_pOldBitmap(nullptr), m_pTargetDC(pTargetDC), m_bDirect(false) {
    if (!m_pTargetDC || !m_pTargetDC->m_hDC) return;
    m_pTargetDC->GetClipBox(&m_rcClip);

    if (CreateCompatibleDC(m_pTargetDC) &&
        m_bitmap.CreateCompatibleBitmap(m_pTargetDC, m_rcClip.Width(), m_rcClip.Height()))
        m_pOldBitmap = SelectObject(&m_bitmap);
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
    // m_bitmap, now deselected, and the memory DC are deleted by their destructors.
}
