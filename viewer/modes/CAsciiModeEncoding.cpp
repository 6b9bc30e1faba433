// What 8-bit text in a code page means for a find and a copy.

#include "viewer/modes/CAsciiMode.h"
#include "viewer/modes/ClipboardText.h"
#include "viewer/modes/CodePageText.h"
#include "viewer/modes/FindFoldTables.h"
#include "viewer/modes/FindNeedle.h"

UINT CAsciiMode::CodePage() const { return CP_ACP; }

// The fold table is the ANSI code page's letters.
NeedleFit CAsciiMode::MakeNeedle(const std::wstring& strText, bool bMatchCase, bool, FindNeedle& needle) const {
    needle = FindNeedle();
    const NeedleFit fit = CodePageText::Encode(CodePage(), strText, needle.bytes);
    if (!bMatchCase) {
        needle.fold = FindNeedle::Fold::ByteTable;
        needle.pByteFold = FindFoldTables::AnsiBytes();
    }
    return fit;
}

UINT CAsciiMode::ClipboardFormat() const { return CF_TEXT; }

std::size_t CAsciiMode::ClipboardSize(const BYTE*, std::size_t nCount, LONGLONG) const {
    return ClipboardText::AnsiSize(nCount);
}

void CAsciiMode::FillClipboard(void* pBlock, const BYTE* pData, std::size_t nCount, LONGLONG) const {
    ClipboardText::FillAnsi(static_cast<char*>(pBlock), reinterpret_cast<const char*>(pData), nCount);
}
