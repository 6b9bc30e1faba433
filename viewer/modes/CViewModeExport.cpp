#include "fileaccess/CFileRange.h"
#include "fileaccess/CFileWindow.h"
#include "viewer/modes/CViewMode.h"
#include "viewer/modes/SelectionHeap.h"

namespace {

// The selected range as file offset and byte count; false when there is nothing to copy.
bool SelectedRange(const CViewMode& mode, LONGLONG* pnFirst, LONGLONG* pnCount) {
    if (!mode.HasSelection() || mode.SelEnd() <= mode.SelStart() || mode.SelStart() < 1)
        return false;
    *pnFirst = mode.SelStart() - 1;
    *pnCount = mode.SelEnd() - mode.SelStart();
    return true;
}

}  // namespace

int CViewMode::ReadSelection(const BYTE** ppData) {
    LONGLONG nFirst = 0, nCount = 0;
    if (!ppData || !m_pFile || !SelectedRange(*this, &nFirst, &nCount)) return 0;
    return ReadRange(nFirst, nCount, ppData);
}

BOOL CViewMode::GetSelectedRange(LONGLONG* pnFirst, LONGLONG* pnCount) const {
    return SelectedRange(*this, pnFirst, pnCount) ? TRUE : FALSE;
}

int CViewMode::ReadRange(LONGLONG nFirst, LONGLONG nCount, const BYTE** ppData) {
    if (!ppData || !m_pFile || nFirst < 0 || nCount <= 0) return 0;
    const CFileWindow& file = *m_pFile;
    if (file.View() && nFirst >= file.ViewStart() &&
        nFirst + nCount <= file.ViewStart() + static_cast<LONGLONG>(file.ViewLength())) {
        *ppData = file.View() + (nFirst - file.ViewStart());
        return static_cast<int>(nCount);
    }
    if (nCount > SELECTION_READ_LIMIT) return -1;

    SelectionHeap::Free(m_pSelText);
    m_pSelText = SelectionHeap::Allocate(static_cast<size_t>(nCount));
    if (!m_pSelText) return 0;
    if (!ReadFileRange(m_pSelText, file.GetPath(), SELECTION_CHUNK_KIB, nFirst, nCount)) return 0;
    *ppData = m_pSelText;
    return static_cast<int>(nCount);
}

BOOL CViewMode::SaveSelection(LPCSTR pszTarget) {
    SelectionHeap::Free(m_pSelText);
    m_pSelText = nullptr;
    LONGLONG nFirst = 0, nCount = 0;
    if (!pszTarget || !m_pFile || !SelectedRange(*this, &nFirst, &nCount)) return FALSE;
    return CopyFileRange(pszTarget, m_pFile->GetPath(), SELECTION_CHUNK_KIB, nFirst, nCount);
}

BOOL CViewMode::ReadFileRange(BYTE* pBuffer, LPCSTR pszPath, DWORD dwChunkKiB, LONGLONG nFirst,
                              LONGLONG nCount) {
    return CFileRange::Read(pBuffer, pszPath, dwChunkKiB, nFirst, nCount);
}

BOOL CViewMode::CopyFileRange(LPCSTR pszTarget, LPCSTR pszSource, DWORD dwChunkKiB,
                              LONGLONG nFirst, LONGLONG nCount) {
    return CFileRange::Copy(pszTarget, pszSource, dwChunkKiB, nFirst, nCount);
}
