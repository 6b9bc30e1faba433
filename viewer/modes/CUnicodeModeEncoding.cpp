// What UTF-16 LE text means for a find and a copy.

#include "fileaccess/CFileWindow.h"
#include "viewer/modes/CUnicodeMode.h"
#include "viewer/modes/ClipboardText.h"
#include "viewer/modes/FindFoldTables.h"
#include "viewer/modes/FindNeedle.h"
#include "viewer/modes/TextFind.h"

namespace {

constexpr UINT kUtf16LittleEndian = 1200;

}  // namespace

UINT CUnicodeMode::CodePage() const { return kUtf16LittleEndian; }

NeedleFit CUnicodeMode::MakeNeedle(const std::wstring& strText, bool bMatchCase, bool, FindNeedle& needle) const {
    needle = FindNeedle();
    if (strText.empty()) return NeedleFit::Empty;
    if (strText.size() > TextFind::kMaxNeedle / 2) return NeedleFit::NotInEncoding;
    for (const wchar_t w : strText) {
        needle.bytes.push_back(static_cast<uint8_t>(w & 0xFF));
        needle.bytes.push_back(static_cast<uint8_t>((w >> 8) & 0xFF));
    }
    needle.nUnit = 2;
    if (!bMatchCase) {
        needle.fold = FindNeedle::Fold::UnitTable;
        needle.pUnitFold = FindFoldTables::Utf16Units();
    }
    return NeedleFit::Ok;
}

// A selection may begin or end inside a unit: whole units of the file are copied.
void CUnicodeMode::ToCopyGrid(LONGLONG* pnFirst, LONGLONG* pnCount) const {
    if (m_pFile) ClipboardText::ToUnitGrid(pnFirst, pnCount, m_pFile->FileSize());
}

UINT CUnicodeMode::ClipboardFormat() const { return CF_UNICODETEXT; }

// Only the file's own signature is no text; a U+FEFF further on is.
std::size_t CUnicodeMode::ClipboardSize(const BYTE* pData, std::size_t nCount, LONGLONG nFirst) const {
    if (nCount < 2) return 0;
    const bool bSignature = nFirst == 0 && SignatureSize() == 2;
    return (ClipboardText::UnicodeUnits(nCount, pData, bSignature) + 1) * sizeof(WCHAR);
}

void CUnicodeMode::FillClipboard(void* pBlock, const BYTE* pData, std::size_t nCount, LONGLONG nFirst) const {
    const bool bSignature = nFirst == 0 && SignatureSize() == 2;
    ClipboardText::FillUnicode(static_cast<std::uint16_t*>(pBlock), pData, nCount, bSignature);
}
