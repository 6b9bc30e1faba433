#pragma once
// What a person asked the viewer to find: the text as typed (UTF-16, so that any script can
// be looked up in the Unicode modes), and how. The control turns it into the display mode's
// own bytes when the find starts.

#include <string>

struct FindQuery {
    std::wstring strText;
    bool bMatchCase = false;
    bool bForward = true;
    bool bHex = false;  // binary mode only: the text is hex bytes ("DE AD BE EF")
};
