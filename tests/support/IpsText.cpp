#include "tests/support/IpsText.h"

std::string IpsText::Record(const Rec& r) {
    std::string s;
    s += char(r.offset >> 16);
    s += char(r.offset >> 8);
    s += char(r.offset);
    s += char(r.data.size() >> 8);
    s += char(r.data.size());
    if (r.data.empty()) {
        s += char(r.count >> 8);
        s += char(r.count);
        s += r.value;
    } else {
        s += r.data;
    }
    return s;
}

std::string IpsText::Encode(const std::vector<Rec>& recs, bool bEndMarker) {
    std::string s = "PATCH";
    for (const Rec& r : recs) s += Record(r);
    return bEndMarker ? s + "EOF" : s;
}

std::string IpsText::Applied(std::string image, const std::vector<Rec>& recs) {
    for (const Rec& r : recs) {
        const std::string bytes = r.data.empty() ? std::string(r.count, r.value) : r.data;
        if (r.offset + bytes.size() > image.size()) image.resize(r.offset + bytes.size(), '\0');
        image.replace(r.offset, bytes.size(), bytes);
    }
    return image;
}
