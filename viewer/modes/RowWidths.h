#pragma once
// How wide characters are as the view's font draws them, for breaking rows at the window's
// width. The control measures its font; the tests and the native build give fixed widths.

#include <windows.h>

class RowWidths {
public:
    RowWidths() = default;
    RowWidths(const RowWidths&) = delete;
    RowWidths& operator=(const RowWidths&) = delete;
    virtual ~RowWidths() = default;

    // Advance in pixels of a character that is no tab and no line end (a code point; a
    // surrogate pair comes as its supplementary code point).
    virtual int CharWidth(UINT ch) = 0;
    // Pixels between default tab stops (at least 1): a tab reaches the next multiple of it,
    // counted from the row's start.
    virtual int TabWidth() = 0;
};
