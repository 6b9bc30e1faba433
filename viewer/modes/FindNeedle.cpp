#include "viewer/modes/FindNeedle.h"

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool FindNeedle::ParseHex(const char* pszText, std::vector<uint8_t>& out) {
    out.clear();
    if (!pszText) return false;
    std::vector<uint8_t> bytes;
    int nHigh = -1;  // the first digit of a pair waiting for its second
    for (const char* p = pszText;; ++p) {
        const char c = *p;
        if (c == ' ' || c == '\t' || c == '\0') {
            if (nHigh >= 0) return false;
            if (c == '\0') break;
            continue;
        }
        const int d = HexDigit(c);
        if (d < 0) return false;
        if (nHigh < 0) {
            nHigh = d;
        } else {
            bytes.push_back(static_cast<uint8_t>(nHigh << 4 | d));
            nHigh = -1;
        }
    }
    if (bytes.empty()) return false;
    out.swap(bytes);
    return true;
}
