#pragma once
// Character widths of the view's font for the row breaking, measured as the text output
// measures them and kept per block of 256 characters, so that breaking a row costs table
// reads; a new font empties the table.

#include <windows.h>

#include <memory>

#include "viewer/modes/RowWidths.h"

class CFont;

class CFontRowWidths : public RowWidths {
public:
    CFontRowWidths() = default;

    // The font measured from now on (NULL: the DC's own font).
    void SetFont(CFont* pFont);
    int CharWidth(UINT ch) override;
    int TabWidth() override;

private:
    static constexpr UINT kBlock = 256;
    static constexpr UINT kBlocks = 0x10000 / kBlock;
    // Measures a block (or, for a character beyond the BMP, that one) in a DC with the font.
    void FillBlock(UINT nBlock);
    int MeasurePair(UINT ch);

    CFont* m_pFont = nullptr;
    std::unique_ptr<int[]> m_blocks[kBlocks];
    int m_nTabWidth = 0;  // 0: not measured yet
    int m_nWideWidth = 0;  // beyond the BMP: measured once, as wide glyphs share one width
};
