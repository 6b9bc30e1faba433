#pragma once
// IPS patches as bytes for the tests, and what their records make of an image.

#include <cstdint>
#include <string>
#include <vector>

class IpsText {
public:
    // One record: plain when data is not empty, else a run of count bytes of value.
    struct Rec {
        uint32_t offset;
        std::string data;
        uint16_t count;
        char value;
    };

    // One record's bytes: its 3-byte offset, then its size and data, or a zero size, the
    // count and the value.
    static std::string Record(const Rec& rec);
    // "PATCH", the records, and the end marker unless told otherwise.
    static std::string Encode(const std::vector<Rec>& recs, bool bEndMarker = true);
    // The image after the records, in order; bytes that growth creates before a record are zero.
    static std::string Applied(std::string image, const std::vector<Rec>& recs);
};
