#include "viewer/CViewFont.h"

#include <cstring>

#include "framework/CFontDialog.h"

CViewFont::CViewFont() : m_logFont(), m_crFontColor(0x000000) {
    m_logFont.lfHeight = -12;
    m_logFont.lfWeight = FW_NORMAL;
    m_logFont.lfCharSet = ANSI_CHARSET;
    m_logFont.lfOutPrecision = OUT_DEFAULT_PRECIS;
    m_logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    m_logFont.lfQuality = PROOF_QUALITY;
    m_logFont.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
    lstrcpynA(m_logFont.lfFaceName, "Times New Roman", LF_FACESIZE);
    CreateFontIndirect(&m_logFont);
}

BOOL CViewFont::Remake(const LOGFONTA& lf) {
    if (!CreateFontIndirect(&lf)) return FALSE;
    m_logFont = lf;
    return TRUE;
}

int CViewFont::SetHeight(int nHeight) {
    const int nOld = m_logFont.lfHeight;
    LOGFONTA lf = m_logFont;
    lf.lfHeight = nHeight;
    Remake(lf);
    return nOld;
}

// Cutting a longer name would ask the font mapper for a face nobody named, and could split
// a double-byte character.
LPCSTR CViewFont::SetFaceName(LPCSTR pszFaceName) {
    if (pszFaceName && std::strlen(pszFaceName) < LF_FACESIZE) {
        LOGFONTA lf = m_logFont;
        lstrcpynA(lf.lfFaceName, pszFaceName, LF_FACESIZE);
        Remake(lf);
    }
    return m_logFont.lfFaceName;
}

void CViewFont::RunFontDialog(CWnd* pParent) {
    CFontDialog dlg(&m_logFont, CF_SCREENFONTS | CF_EFFECTS, nullptr, pParent);
    dlg.m_cf.rgbColors = m_crFontColor;
    if (dlg.DoModal() != IDOK) return;
    Remake(dlg.m_lf);
    m_crFontColor = dlg.GetColor();
}
