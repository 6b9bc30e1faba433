#pragma once
// A place in the file as a person types it in the go-to box: a byte offset ("4096",
// "0x1000"), a share of the file ("50%"), or in the text modes a line counted from 1
// ("L120", "l 120"). Blanks around the text and after the L are allowed; anything else,
// a number too large for a file offset, a share above 100% or line 0 is refused.

#include <cstdint>

struct GoToPlace {
    enum class Kind { Offset, Percent, Line };

    Kind kind = Kind::Offset;
    int64_t nValue = 0;

    static bool Parse(const char* pszText, bool bTextMode, GoToPlace& out);
    // The offset this place stands for in a file of nFileSize bytes (a line needs a count of
    // line ends and is not answered here: -1); an offset past the end is -1 too.
    int64_t OffsetIn(int64_t nFileSize) const;
};
