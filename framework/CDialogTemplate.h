#pragma once
// A dialog template built in memory, for dialogs that carry no resource: the header (with
// DS_SETFONT) and its items, laid out as the dialog manager reads them (each item on a DWORD
// boundary, texts in UTF-16). Positions and sizes are dialog units; texts are in the ANSI code
// page, like every other text of the class library, or UTF-16 for texts in any script (a
// dialog made by the wide calls shows them whole). Throws std::bad_alloc when out of memory.

#include <windows.h>

#include <vector>

class CDialogTemplate {
public:
    // The predefined control classes, by the atoms a template names them with.
    enum ControlClass : WORD {
        Button = 0x0080,
        Edit = 0x0081,
        Static = 0x0082,
        ListBox = 0x0083,
        ScrollBar = 0x0084,
        ComboBox = 0x0085,
    };

    // dwStyle: the dialog's own styles; DS_SETFONT is added, the font being pszFace.
    CDialogTemplate(const char* pszCaption, DWORD dwStyle, short cx, short cy,
                    const char* pszFace = "MS Sans Serif", WORD wPointSize = 8);
    CDialogTemplate(const wchar_t* pszCaption, DWORD dwStyle, short cx, short cy,
                    const char* pszFace = "MS Sans Serif", WORD wPointSize = 8);

    // One control; WS_CHILD and WS_VISIBLE are added to dwStyle. Items keep the order of the
    // calls, which is the dialog's tab order.
    CDialogTemplate& Add(WORD wId, ControlClass cls, DWORD dwStyle, short x, short y, short cx,
                         short cy, const char* pszText);
    CDialogTemplate& Add(WORD wId, ControlClass cls, DWORD dwStyle, short x, short y, short cx,
                         short cy, const wchar_t* pszText);
    // A control of a registered class named pszClass.
    CDialogTemplate& Add(WORD wId, const char* pszClass, DWORD dwStyle, short x, short y, short cx,
                         short cy, const char* pszText);

    // Valid until the next Add or the end of this object.
    LPCDLGTEMPLATEA Get() const noexcept;
    int GetItemCount() const noexcept { return m_nItems; }

private:
    void Begin(DWORD dwStyle, short cx, short cy);
    void EndHeader(const char* pszFace, WORD wPointSize);
    void BeginItem(WORD wId, DWORD dwStyle, short x, short y, short cx, short cy);
    // A control of a predefined class with its text, in either character set.
    template <class Char>
    CDialogTemplate& AddPredefined(WORD wId, ControlClass cls, DWORD dwStyle, short x, short y, short cx,
                                   short cy, const Char* pszText);
    void EndItem();
    void Append(const void* p, size_t n);
    void Word(WORD w) { Append(&w, sizeof w); }
    void Text(const char* psz);
    void Text(const wchar_t* psz);
    void AlignToDword();

    // DWORDs, so that the buffer itself starts on the boundary the dialog manager wants.
    std::vector<DWORD> m_buffer;
    size_t m_nBytes = 0;
    int m_nItems = 0;
};
