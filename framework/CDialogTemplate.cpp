#include "framework/CDialogTemplate.h"

#include <cstring>
#include <cwchar>
#include <stdexcept>

CDialogTemplate::CDialogTemplate(const char* pszCaption, DWORD dwStyle, short cx, short cy,
                                 const char* pszFace, WORD wPointSize) {
    Begin(dwStyle, cx, cy);
    Text(pszCaption);
    EndHeader(pszFace, wPointSize);
}

CDialogTemplate::CDialogTemplate(const wchar_t* pszCaption, DWORD dwStyle, short cx, short cy,
                                 const char* pszFace, WORD wPointSize) {
    Begin(dwStyle, cx, cy);
    Text(pszCaption);
    EndHeader(pszFace, wPointSize);
}

void CDialogTemplate::Begin(DWORD dwStyle, short cx, short cy) {
    DLGTEMPLATE t = {};
    t.style = dwStyle | DS_SETFONT;
    t.cx = cx;
    t.cy = cy;
    Append(&t, sizeof t);
    Word(0);  // no menu
    Word(0);  // the dialog manager's own class
}

void CDialogTemplate::EndHeader(const char* pszFace, WORD wPointSize) {
    Word(wPointSize);
    Text(pszFace);
}

template <class Char>
CDialogTemplate& CDialogTemplate::AddPredefined(WORD wId, ControlClass cls, DWORD dwStyle, short x, short y,
                                                short cx, short cy, const Char* pszText) {
    BeginItem(wId, dwStyle, x, y, cx, cy);
    Word(0xFFFF);
    Word(cls);
    Text(pszText);
    EndItem();
    return *this;
}

CDialogTemplate& CDialogTemplate::Add(WORD wId, ControlClass cls, DWORD dwStyle, short x, short y,
                                      short cx, short cy, const char* pszText) {
    return AddPredefined(wId, cls, dwStyle, x, y, cx, cy, pszText);
}

CDialogTemplate& CDialogTemplate::Add(WORD wId, ControlClass cls, DWORD dwStyle, short x, short y,
                                      short cx, short cy, const wchar_t* pszText) {
    return AddPredefined(wId, cls, dwStyle, x, y, cx, cy, pszText);
}

CDialogTemplate& CDialogTemplate::Add(WORD wId, const char* pszClass, DWORD dwStyle, short x,
                                      short y, short cx, short cy, const char* pszText) {
    BeginItem(wId, dwStyle, x, y, cx, cy);
    Text(pszClass);
    Text(pszText);
    EndItem();
    return *this;
}

LPCDLGTEMPLATEA CDialogTemplate::Get() const noexcept {
    return reinterpret_cast<LPCDLGTEMPLATEA>(m_buffer.data());
}

void CDialogTemplate::BeginItem(WORD wId, DWORD dwStyle, short x, short y, short cx,
                                            short cy) {
    // The header counts its items in a WORD.
    if (m_nItems == 0xFFFF) throw std::length_error("dialog template: too many items");
    AlignToDword();
    DLGITEMTEMPLATE it = {};
    it.style = WS_CHILD | WS_VISIBLE | dwStyle;
    it.x = x;
    it.y = y;
    it.cx = cx;
    it.cy = cy;
    it.id = wId;
    Append(&it, sizeof it);
}

void CDialogTemplate::EndItem() {
    Word(0);  // no creation data
    ++m_nItems;
    reinterpret_cast<DLGTEMPLATE*>(m_buffer.data())->cdit = static_cast<WORD>(m_nItems);
}

void CDialogTemplate::Append(const void* p, size_t n) {
    const size_t nNeeded = m_nBytes + n;
    if (nNeeded > m_buffer.size() * sizeof(DWORD))
        m_buffer.resize((nNeeded + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
    std::memcpy(reinterpret_cast<BYTE*>(m_buffer.data()) + m_nBytes, p, n);
    m_nBytes = nNeeded;
}

void CDialogTemplate::Text(const char* psz) {
    if (!psz || !*psz) {
        Word(0);
        return;
    }
    const int nUnits = ::MultiByteToWideChar(CP_ACP, 0, psz, -1, nullptr, 0);
    if (nUnits <= 0) {
        Word(0);
        return;
    }
    std::vector<WCHAR> wide(static_cast<size_t>(nUnits));
    ::MultiByteToWideChar(CP_ACP, 0, psz, -1, wide.data(), nUnits);
    Append(wide.data(), wide.size() * sizeof(WCHAR));  // the terminating zero included
}

void CDialogTemplate::Text(const wchar_t* psz) {
    if (!psz) psz = L"";
    Append(psz, (wcslen(psz) + 1) * sizeof(WCHAR));  // the terminating zero included
}

void CDialogTemplate::AlignToDword() {
    static const BYTE kZeros[sizeof(DWORD)] = {};
    if (m_nBytes % sizeof(DWORD)) Append(kZeros, sizeof(DWORD) - m_nBytes % sizeof(DWORD));
}
