// The drawing and scroll-bar members of the display modes, for the native fuzz build, which
// has no windows: the modes run there without a control, as they do when m_pCtrl is NULL.
#include "viewer/modes/CAsciiMode.h"
#include "viewer/modes/CBinaryMode.h"
#include "viewer/modes/CUnicodeMode.h"
#include "viewer/modes/CUtf8Mode.h"

BOOL CViewMode::SetScrollRanges() { return FALSE; }

void CAsciiMode::Draw(CDC*, int) {}
CString CAsciiMode::GetName() { return CString("ASCII"); }
const BYTE* CAsciiMode::HitTest(UINT, int) { return nullptr; }
short CAsciiMode::GetUnitSize() { return 1; }

void CUnicodeMode::Draw(CDC*, int) {}
CString CUnicodeMode::GetName() { return CString("Unicode"); }
const BYTE* CUnicodeMode::HitTest(UINT, int) { return nullptr; }
short CUnicodeMode::GetUnitSize() { return 2; }

void CBinaryMode::Draw(CDC*, int) {}
CString CBinaryMode::GetName() { return CString("Binary"); }
const BYTE* CBinaryMode::HitTest(UINT, int) { return nullptr; }

void CUtf8Mode::Draw(CDC*, int) {}
CString CUtf8Mode::GetName() { return CString("UTF-8"); }
const BYTE* CUtf8Mode::HitTest(UINT, int) { return nullptr; }
