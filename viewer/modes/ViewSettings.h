#pragma once
// How the view looks, whatever the file: the font, the four colours and the line height the
// font gives. The control owns one and hands it to each display mode it makes, so that what
// was set before a file was opened holds for it.

#include <windows.h>

class CFont;
class RowWidths;

class ViewSettings {
public:
    static constexpr COLORREF kUnchanged = 0xFFFFFFFF;

    // kUnchanged leaves a colour as it is.
    void SetColors(COLORREF crText, COLORREF crBack, COLORREF crSelText, COLORREF crSelBack) {
        if (crText != kUnchanged) m_crText = crText;
        if (crBack != kUnchanged) m_crBack = crBack;
        if (crSelText != kUnchanged) m_crSelText = crSelText;
        if (crSelBack != kUnchanged) m_crSelBack = crSelBack;
    }
    COLORREF Text() const { return m_crText; }
    COLORREF Back() const { return m_crBack; }
    COLORREF SelText() const { return m_crSelText; }
    COLORREF SelBack() const { return m_crSelBack; }

    // The font outlives the settings; NULL measures and draws in the DC's own font.
    void SetFont(CFont* pFont) { m_pFont = pFont; }
    CFont* Font() const { return m_pFont; }
    // Pixels from one row's top to the next; the mean width of a character, for columns.
    void SetMetrics(UINT nLineHeight, UINT nCharWidth) {
        m_nLineHeight = nLineHeight;
        m_nCharWidth = nCharWidth;
    }
    UINT LineHeight() const { return m_nLineHeight; }
    UINT CharWidth() const { return m_nCharWidth; }

    // Word wrap: rows of text break at nWidth pixels, measured by pWidths (which outlives the
    // settings); NULL: lines are cut only at the piece limit.
    void SetWrap(RowWidths* pWidths, int nWidth) {
        m_pWrapWidths = pWidths;
        m_nWrapWidth = nWidth;
    }
    RowWidths* WrapWidths() const { return m_pWrapWidths; }
    int WrapWidth() const { return m_nWrapWidth; }

private:
    CFont* m_pFont = nullptr;
    COLORREF m_crText = 0x000000;
    COLORREF m_crBack = 0xC0C0C0;
    COLORREF m_crSelText = 0xFFFFFF;
    COLORREF m_crSelBack = 0x000000;
    UINT m_nLineHeight = 0;
    UINT m_nCharWidth = 0;
    RowWidths* m_pWrapWidths = nullptr;
    int m_nWrapWidth = 0;
};
