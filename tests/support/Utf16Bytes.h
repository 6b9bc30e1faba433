#pragma once
// UTF-16 little-endian file bytes, with the FF FE signature unless told otherwise.

#include <string>

namespace testtext {

inline std::string Utf16Bytes(const std::u16string& s, bool bSignature = true) {
    std::string b = bSignature ? "\xFF\xFE" : "";
    for (char16_t c : s) {
        b += static_cast<char>(c & 0xFF);
        b += static_cast<char>(c >> 8);
    }
    return b;
}

}  // namespace testtext
