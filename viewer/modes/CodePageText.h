#pragma once
// A find's text in a code page's bytes, through the system's conversion: a character the code
// page lacks (no best fit) makes the text unfindable there.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "viewer/modes/CViewMode.h"

class CodePageText {
public:
    // Empty for no text; NotInEncoding for a character the code page lacks, or more bytes
    // than a needle holds.
    static NeedleFit Encode(UINT nCodePage, const std::wstring& str, std::vector<uint8_t>& out);
};
