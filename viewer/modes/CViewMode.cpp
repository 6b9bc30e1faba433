#include "viewer/modes/CViewMode.h"

#include "fileaccess/CFileWindow.h"
#include "viewer/modes/SelectionHeap.h"
#include "viewer/modes/ViewSettings.h"

namespace {

inline UINT_PTR Addr(const BYTE* p) { return reinterpret_cast<UINT_PTR>(p); }

const ViewSettings kDefaultSettings;

}  // namespace

CViewMode::CViewMode(CWnd* pCtrl, CFileWindow* pFile, WORD wSignature, const ViewSettings* pSettings)
    : m_pCtrl(pCtrl),
      m_pFile(pFile),
      m_nVisibleLines(0),
      m_lines(),
      m_nLastLine(0),
      m_nFirstLine(0),
      m_nTopLine(0),
      m_nScrollRange(100),
      m_nSelStart(0),
      m_nSelEnd(0),
      m_pSelText(nullptr),
      m_nLeftMargin(5),
      m_nHitMargin(5),
      m_nHitColumn(0),
      m_hitRow(),
      m_pSettings(pSettings ? pSettings : &kDefaultSettings),
      m_wSignature(wSignature) {}

// The selection export allocates it from the selection heap.
CViewMode::~CViewMode() { SelectionHeap::Free(m_pSelText); }

const LINEINFO& CViewMode::Row(LONGLONG i) const {
    static const LINEINFO kEmptyRow = {};
    return (i >= 0 && i < static_cast<LONGLONG>(MAX_LINES)) ? m_lines[i] : kEmptyRow;
}

// Without a view (no file, or a failed slide) no address has a position and no position an
// address: the stale start and length copies must not turn NULL into a wild pointer.
LONGLONG CViewMode::DataToPos(const BYTE* p) const {
    if (!m_pFile || !m_pFile->View() || !p) return -1;
    const UINT_PTR base = Addr(m_pFile->View());
    if (Addr(p) < base || Addr(p) - base > m_pFile->ViewLength()) return -1;
    return m_pFile->ViewStart() + static_cast<LONGLONG>(Addr(p) - base) + 1;
}

const BYTE* CViewMode::PosToData(LONGLONG n) const {
    if (!m_pFile || !m_pFile->View()) return nullptr;
    const LONGLONG nOffset = n - m_pFile->ViewStart() - 1;
    if (nOffset < 0 || nOffset > static_cast<LONGLONG>(m_pFile->ViewLength())) return nullptr;
    return m_pFile->View() + nOffset;
}

const BYTE* CViewMode::DataStart() const {
    if (!m_pFile || !m_pFile->View()) return nullptr;
    return m_pFile->ViewStart() == 0 ? m_pFile->View() + m_wSignature : m_pFile->View();
}

const BYTE* CViewMode::ViewEnd() const {
    if (!m_pFile || !m_pFile->View()) return nullptr;
    return m_pFile->View() + m_pFile->ViewLength();
}

BOOL CViewMode::ViewBeginsFile() const { return m_pFile && m_pFile->ViewStart() == 0; }

BOOL CViewMode::ViewEndsFile() const {
    return m_pFile && m_pFile->ViewStart() + m_pFile->ViewLength() == m_pFile->FileSize();
}

BOOL CViewMode::IsFileOpen() const { return m_pFile && m_pFile->IsOpen(); }

// ---- what the control hands over ----

UINT CViewMode::LineHeight() const { return m_pSettings->LineHeight(); }

CFont* CViewMode::Font() const { return m_pSettings->Font(); }

COLORREF CViewMode::GetColor(UINT nIndex) const {
    switch (nIndex) {
    case 1: return m_pSettings->Text();
    case 2: return m_pSettings->Back();
    case 3: return m_pSettings->SelText();
    case 4: return m_pSettings->SelBack();
    default: return 0xFFFFFFFF;
    }
}

void CViewMode::FreeSelectionText() {
    SelectionHeap::Free(m_pSelText);
    m_pSelText = nullptr;
}

// ---- what the encoding decides, where all encodings agree ----

void CViewMode::ToCopyGrid(LONGLONG*, LONGLONG*) const {}

LONGLONG CViewMode::ColumnOf(const LINEINFO& row, UINT nBytes) {
    if (nBytes > row.nLength) nBytes = row.nLength;
    const short nUnit = GetUnitSize();
    return nUnit > 1 ? nBytes / static_cast<UINT>(nUnit) : nBytes;
}

