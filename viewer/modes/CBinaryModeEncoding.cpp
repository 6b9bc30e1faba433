// Raw bytes are found as 8-bit text, or as the hex bytes a person types.

#include "viewer/modes/CBinaryMode.h"
#include "viewer/modes/CodePageText.h"
#include "viewer/modes/FindNeedle.h"

NeedleFit CBinaryMode::MakeNeedle(const std::wstring& strText, bool bMatchCase, bool bHex, FindNeedle& needle) const {
    if (!bHex) return CAsciiMode::MakeNeedle(strText, bMatchCase, bHex, needle);
    needle = FindNeedle();
    if (strText.empty()) return NeedleFit::Empty;
    std::vector<uint8_t> text;
    if (CodePageText::Encode(CP_ACP, strText, text) != NeedleFit::Ok) return NeedleFit::BadHex;
    text.push_back(0);
    return FindNeedle::ParseHex(reinterpret_cast<const char*>(text.data()), needle.bytes) ? NeedleFit::Ok
                                                                                            : NeedleFit::BadHex;
}
