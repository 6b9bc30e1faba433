#include "viewer/CFontRowWidths.h"

#include <climits>
#include <new>

#include "framework/CDC.h"
#include "framework/CFont.h"
#include "framework/ScopedSelection.h"
#include "viewer/modes/TabbedExtents.h"

namespace {

// A memory DC on the screen with the font selected: the control's own DC gives the same
// widths, and this one needs no window.
class FontDC {
public:
    explicit FontDC(CFont* pFont)
        : m_bDC(m_dc.CreateCompatibleDC(nullptr) != FALSE),
          m_font(m_dc, pFont && m_bDC ? pFont->GetSafeHandle() : nullptr) {}
    CDC& Get() { return m_dc; }
    bool IsOk() const { return m_bDC; }

private:
    CDC m_dc;
    bool m_bDC;
    ScopedSelection m_font;
};

}  // namespace

void CFontRowWidths::SetFont(CFont* pFont) {
    m_pFont = pFont;
    for (auto& block : m_blocks) block.reset();
    m_nTabWidth = 0;
    m_nWideWidth = 0;
}

void CFontRowWidths::FillBlock(UINT nBlock) {
    std::unique_ptr<int[]> widths(new (std::nothrow) int[kBlock]);
    if (!widths) return;
    WCHAR text[kBlock];
    for (UINT i = 0; i < kBlock; ++i) {
        const UINT ch = nBlock * kBlock + i;
        // Surrogates measure alone as nothing the font draws; give them a plain cell.
        text[i] = static_cast<WCHAR>(ch >= 0xD800 && ch <= 0xDFFF ? 'x' : ch);
    }
    int ends[kBlock] = {};
    FontDC dc(m_pFont);
    int nFit = 0;
    if (!dc.IsOk() || !dc.Get().GetTextExtentExPoint(text, static_cast<int>(kBlock), INT_MAX, &nFit, ends, nullptr) ||
        nFit != static_cast<int>(kBlock)) {
        for (UINT i = 0; i < kBlock; ++i) widths[i] = 8;
    } else {
        for (UINT i = 0; i < kBlock; ++i) widths[i] = ends[i] - (i ? ends[i - 1] : 0);
    }
    m_blocks[nBlock] = std::move(widths);
}

int CFontRowWidths::MeasurePair(UINT ch) {
    if (m_nWideWidth > 0) return m_nWideWidth;
    const UINT v = ch - 0x10000;
    const WCHAR pair[2] = {static_cast<WCHAR>(0xD800 + (v >> 10)), static_cast<WCHAR>(0xDC00 + (v & 0x3FF))};
    FontDC dc(m_pFont);
    const int n = dc.IsOk() ? dc.Get().GetTextExtent(pair, 2).cx : 0;
    m_nWideWidth = n > 0 ? n : 16;
    return m_nWideWidth;
}

int CFontRowWidths::CharWidth(UINT ch) {
    if (ch >= 0x10000) return MeasurePair(ch);
    const UINT nBlock = ch / kBlock;
    if (!m_blocks[nBlock]) FillBlock(nBlock);
    return m_blocks[nBlock] ? m_blocks[nBlock][ch % kBlock] : 8;
}

int CFontRowWidths::TabWidth() {
    if (m_nTabWidth <= 0) {
        FontDC dc(m_pFont);
        m_nTabWidth = dc.IsOk() ? TabbedExtents::DefaultTabWidth(dc.Get()) : 64;
        if (m_nTabWidth <= 0) m_nTabWidth = 1;
    }
    return m_nTabWidth;
}
