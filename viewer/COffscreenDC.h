#pragma once
// A memory DC over the area that a target DC may paint (its clip box). Drawing in the
// target's coordinates lands in a bitmap of that size, which the destructor copies to the
// target in one BitBlt, so a repaint never shows half-drawn states.
//
// When the memory DC or the bitmap cannot be made, the object draws straight into the target.
// Either way the area starts filled with the target's background colour.
//
// A caller that paints often passes a bitmap it keeps between paints: a fresh bitmap's pixel
// memory is touched for the first time at every paint, which costs more than drawing the
// text. The kept one is used while it is large enough and made anew (as large as the area)
// when it is not; the caller deletes it. Making and deleting the memory DC itself costs as
// much again: such a caller also passes a DC it keeps, which is made once and lent to each
// paint. The kept bitmap then stays selected in it between paints (the owner deletes the DC
// first); the font a paint selects is put back when it ends.

#include "framework/CBitmap.h"
#include "framework/CDC.h"
#include "framework/CRect.h"

class COffscreenDC : public CDC {
public:
    explicit COffscreenDC(CDC* pTargetDC, CBitmap* pKeptBitmap = nullptr, CDC* pKeptDC = nullptr);
    ~COffscreenDC() override;

    CBitmap m_bitmap;
    // What the memory DC held before m_bitmap; put back before anything is deleted.
    HGDIOBJ m_pOldBitmap;
    CDC* m_pTargetDC;
    CRect m_rcClip;

private:
    bool m_bDirect;  // drawing goes to the target's own DC, which is not ours to delete
    CDC* m_pKeptDC;  // the memory DC is this one's, lent for the paint
    HGDIOBJ m_hOldFont;
};
