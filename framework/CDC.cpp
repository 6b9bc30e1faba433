#include "framework/CDC.h"

#include "framework/CGdiObject.h"

CDC::~CDC() { DeleteDC(); }

BOOL CDC::Attach(HDC hDC) noexcept {
    if (!hDC) return FALSE;
    m_hDC = m_hAttribDC = hDC;
    return TRUE;
}

HDC CDC::Detach() noexcept {
    HDC hDC = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    return hDC;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) noexcept {
    DeleteDC();
    return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr));
}

BOOL CDC::DeleteDC() noexcept {
    if (!m_hDC) return FALSE;
    return ::DeleteDC(Detach());
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject) noexcept {
    if (!m_hDC || !hObject) return nullptr;
    return ::SelectObject(m_hDC, hObject);
}

HGDIOBJ CDC::SelectObject(CGdiObject* pObject) noexcept {
    return pObject ? SelectObject(pObject->m_hObject) : nullptr;
}

void CDC::FillSolidRect(const RECT& rc, COLORREF cr) noexcept {
    // The opaque background of an empty text run fills the rectangle without a brush.
    const COLORREF crOld = ::SetBkColor(m_hDC, cr);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, crOld);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF cr) noexcept {
    const RECT rc = {x, y, x + cx, y + cy};
    FillSolidRect(rc, cr);
}

BOOL CDC::TextOut(int x, int y, const char* psz, int nCount) noexcept {
    return ::TextOutA(m_hDC, x, y, psz, nCount);
}

CSize CDC::TabbedTextOut(int x, int y, const char* psz, int nCount, int nTabPositions,
                         const int* pTabStops, int nTabOrigin) noexcept {
    const LONG n = ::TabbedTextOutA(m_hDC, x, y, psz, nCount, nTabPositions,
                                    const_cast<int*>(pTabStops), nTabOrigin);
    return CSize(LOWORD(n), HIWORD(n));
}

CSize CDC::GetTabbedTextExtent(const char* psz, int nCount, int nTabPositions,
                               const int* pTabStops) const noexcept {
    const DWORD n = ::GetTabbedTextExtentA(m_hAttribDC, psz, nCount, nTabPositions,
                                           const_cast<int*>(pTabStops));
    return CSize(LOWORD(n), HIWORD(n));
}

CSize CDC::GetTextExtent(const char* psz, int nCount) const noexcept {
    SIZE sz = {};
    ::GetTextExtentPoint32A(m_hAttribDC, psz, nCount, &sz);
    return CSize(sz.cx, sz.cy);
}

BOOL CDC::GetTextExtentExPoint(const char* psz, int nCount, int nMaxExtent, int* pnFit, int* pDx,
                               CSize* pSize) const noexcept {
    SIZE sz = {};
    const BOOL bOk = ::GetTextExtentExPointA(m_hAttribDC, psz, nCount, nMaxExtent, pnFit, pDx, &sz);
    if (pSize) *pSize = CSize(sz.cx, sz.cy);
    return bOk;
}

BOOL CDC::TextOut(int x, int y, const WCHAR* psz, int nCount) noexcept {
    return ::TextOutW(m_hDC, x, y, psz, nCount);
}

CSize CDC::TabbedTextOut(int x, int y, const WCHAR* psz, int nCount, int nTabPositions,
                         const int* pTabStops, int nTabOrigin) noexcept {
    const LONG n = ::TabbedTextOutW(m_hDC, x, y, psz, nCount, nTabPositions,
                                    const_cast<int*>(pTabStops), nTabOrigin);
    return CSize(LOWORD(n), HIWORD(n));
}

CSize CDC::GetTextExtent(const WCHAR* psz, int nCount) const noexcept {
    SIZE sz = {};
    ::GetTextExtentPoint32W(m_hAttribDC, psz, nCount, &sz);
    return CSize(sz.cx, sz.cy);
}

BOOL CDC::GetTextExtentExPoint(const WCHAR* psz, int nCount, int nMaxExtent, int* pnFit, int* pDx,
                               CSize* pSize) const noexcept {
    SIZE sz = {};
    const BOOL bOk = ::GetTextExtentExPointW(m_hAttribDC, psz, nCount, nMaxExtent, pnFit, pDx, &sz);
    if (pSize) *pSize = CSize(sz.cx, sz.cy);
    return bOk;
}

BOOL CDC::GetTextMetrics(TEXTMETRICA* pMetrics) const noexcept {
    return pMetrics && ::GetTextMetricsA(m_hAttribDC, pMetrics);
}

CPoint CDC::SetWindowOrg(int x, int y) noexcept {
    POINT pt = {};
    ::SetWindowOrgEx(m_hDC, x, y, &pt);
    return CPoint(pt);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                 DWORD dwRop) noexcept {
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc,
                    dwRop);
}
