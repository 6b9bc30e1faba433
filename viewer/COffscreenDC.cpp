#include "viewer/COffscreenDC.h"

namespace {

bool HoldsArea(const CBitmap& bmp, int cx, int cy) {
    BITMAP bm = {};
    return bmp.GetSafeHandle() && ::GetObjectA(bmp.GetSafeHandle(), sizeof(bm), &bm) &&
           bm.bmWidth >= cx && bm.bmHeight >= cy;
}

}  // namespace

COffscreenDC::COffscreenDC(CDC* pTargetDC, CBitmap* pKeptBitmap, CDC* pKeptDC)
    : m_pOldBitmap(nullptr), m_pTargetDC(pTargetDC), m_bDirect(false), m_pKeptDC(nullptr), m_hOldFont(nullptr) {
    if (!m_pTargetDC || !m_pTargetDC->m_hDC) return;
    m_pTargetDC->GetClipBox(&m_rcClip);

    CBitmap& bmp = pKeptBitmap ? *pKeptBitmap : m_bitmap;
    const int cx = m_rcClip.Width(), cy = m_rcClip.Height();
    bool bDC;
    if (pKeptDC) {
        bDC = (pKeptDC->m_hDC || pKeptDC->CreateCompatibleDC(m_pTargetDC)) && Attach(pKeptDC->m_hDC);
        if (bDC) {
            m_pKeptDC = pKeptDC;
            // Whatever font the last paint chose is put back at the end of this one.
            m_hOldFont = ::GetCurrentObject(m_hDC, OBJ_FONT);
        }
    } else {
        bDC = CreateCompatibleDC(m_pTargetDC) != FALSE;
    }
    if (bDC && m_pKeptDC) {
        // The kept bitmap stays selected in the kept DC between paints: selecting a bitmap
        // costs a third of an empty paint. A larger one takes its place when the area grows.
        const bool bSelected = bmp.GetSafeHandle() && ::GetCurrentObject(m_hDC, OBJ_BITMAP) == bmp.GetSafeHandle();
        if (bSelected && HoldsArea(bmp, cx, cy)) {
            m_pOldBitmap = bmp.GetSafeHandle();
        } else if (bSelected) {
            CBitmap larger;
            if (larger.CreateCompatibleBitmap(m_pTargetDC, cx, cy) && SelectObject(&larger)) {
                bmp.DeleteObject();
                bmp.Attach(larger.Detach());
                m_pOldBitmap = bmp.GetSafeHandle();
            }
        } else if (HoldsArea(bmp, cx, cy) || bmp.CreateCompatibleBitmap(m_pTargetDC, cx, cy)) {
            // The DC's own first bitmap is the system's one-pixel bitmap, which needs no care.
            if (SelectObject(&bmp)) m_pOldBitmap = bmp.GetSafeHandle();
        }
    } else if (bDC && (HoldsArea(bmp, cx, cy) || bmp.CreateCompatibleBitmap(m_pTargetDC, cx, cy))) {
        m_pOldBitmap = SelectObject(&bmp);
    }
    if (!m_pOldBitmap) {
        if (m_pKeptDC) {
            Detach();
            m_pKeptDC = nullptr;
        } else {
            DeleteDC();
        }
        m_bitmap.DeleteObject();
        Attach(m_pTargetDC->m_hDC);
        m_bDirect = true;
    } else {
        SetWindowOrg(m_rcClip.left, m_rcClip.top);
    }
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
        if (!m_pKeptDC) SelectObject(m_pOldBitmap);
        if (m_hOldFont) SelectObject(m_hOldFont);
    }
    if (m_pKeptDC) Detach();
    // m_bitmap, now deselected, and the memory DC are deleted by their destructors; a kept DC
    // keeps its bitmap selected, and its owner deletes the DC before the bitmap.
}
