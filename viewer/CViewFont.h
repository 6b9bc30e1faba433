#pragma once
// The viewer's font together with the description it is made from, so that one field can be
// changed and the font made again.

#include <windows.h>

#include "framework/CFont.h"

class CWnd;

class CViewFont : public CFont {
public:
    CViewFont();

    // Answers the previous lfHeight.
    int SetHeight(int nHeight);
    // A name that does not fit the LOGFONT (more than LF_FACESIZE - 1 bytes) is refused and
    // the font stays as it was; answers the face name stored afterwards.
    LPCSTR SetFaceName(LPCSTR pszFaceName);
    // The common font dialog, started from this font and colour; Cancel changes nothing.
    void RunFontDialog(CWnd* pParent);
    void SetColor(COLORREF cr) { m_crFontColor = cr; }

    LOGFONTA m_logFont;
    // Offered again by the font dialog; the text colours are the view settings'.
    COLORREF m_crFontColor;

private:
    // Makes the font from lf; on failure keeps the font and description it had.
    BOOL Remake(const LOGFONTA& lf);
};
