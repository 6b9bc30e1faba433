#pragma once
// A device context. Output goes to m_hDC, measuring asks m_hAttribDC; both are the same DC
// here. A DC made by CreateCompatibleDC is deleted with the object; an attached one is the
// attacher's to release (CPaintDC, CClientDC).

#include <windows.h>

#include "framework/CObject.h"
#include "framework/CPoint.h"
#include "framework/CSize.h"

class CGdiObject;

class CDC : public CObject {
public:
    CDC() = default;
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const noexcept { return m_hDC; }
    operator HDC() const noexcept { return m_hDC; }
    BOOL Attach(HDC hDC) noexcept;
    HDC Detach() noexcept;
    BOOL CreateCompatibleDC(CDC* pDC) noexcept;
    BOOL DeleteDC() noexcept;

    // Answers the object selected before, for ScopedSelection or a later SelectObject.
    HGDIOBJ SelectObject(HGDIOBJ hObject) noexcept;
    HGDIOBJ SelectObject(CGdiObject* pObject) noexcept;

    COLORREF SetBkColor(COLORREF cr) noexcept { return ::SetBkColor(m_hDC, cr); }
    COLORREF GetBkColor() const noexcept { return ::GetBkColor(m_hAttribDC); }
    COLORREF SetTextColor(COLORREF cr) noexcept { return ::SetTextColor(m_hDC, cr); }
    COLORREF GetTextColor() const noexcept { return ::GetTextColor(m_hAttribDC); }
    int SetBkMode(int nMode) noexcept { return ::SetBkMode(m_hDC, nMode); }

    void FillSolidRect(const RECT& rc, COLORREF cr) noexcept;
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF cr) noexcept;

    BOOL TextOut(int x, int y, const char* psz, int nCount) noexcept;
    // The system packs the extent into 16 bits each: cx is the low word (0..65535) and is
    // exact only for text narrower than that; callers that need wider widths measure in pieces.
    CSize TabbedTextOut(int x, int y, const char* psz, int nCount, int nTabPositions,
                        const int* pTabStops, int nTabOrigin) noexcept;
    CSize GetTabbedTextExtent(const char* psz, int nCount, int nTabPositions,
                              const int* pTabStops) const noexcept;
    CSize GetTextExtent(const char* psz, int nCount) const noexcept;
    // Extents of every prefix in one call, 32-bit: pDx[i] = width of the first i + 1 characters.
    BOOL GetTextExtentExPoint(const char* psz, int nCount, int nMaxExtent, int* pnFit, int* pDx,
                              CSize* pSize) const noexcept;
    // The same in UTF-16, counted in units: no conversion to the ANSI code page.
    BOOL TextOut(int x, int y, const WCHAR* psz, int nCount) noexcept;
    CSize TabbedTextOut(int x, int y, const WCHAR* psz, int nCount, int nTabPositions,
                        const int* pTabStops, int nTabOrigin) noexcept;
    CSize GetTextExtent(const WCHAR* psz, int nCount) const noexcept;
    BOOL GetTextExtentExPoint(const WCHAR* psz, int nCount, int nMaxExtent, int* pnFit, int* pDx,
                              CSize* pSize) const noexcept;
    BOOL GetTextMetrics(TEXTMETRICA* pMetrics) const noexcept;
    int GetDeviceCaps(int nIndex) const noexcept { return ::GetDeviceCaps(m_hAttribDC, nIndex); }

    int GetClipBox(RECT* pRect) const noexcept { return ::GetClipBox(m_hDC, pRect); }
    CPoint SetWindowOrg(int x, int y) noexcept;
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                DWORD dwRop) noexcept;

    HDC m_hDC = nullptr;
    HDC m_hAttribDC = nullptr;
};
