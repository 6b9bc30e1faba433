// The drawing and scroll-bar members of the display modes, for the native fuzz build, which
// has no windows: the modes run there without a control, as they do when m_pCtrl is NULL.
#include "viewer/modes/CAsciiMode.h"
#include "viewer/modes/CBinaryMode.h"
#include "viewer/modes/CCodePageMode.h"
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

void CDecodedTextMode::Draw(CDC*, int) {}
const BYTE* CDecodedTextMode::HitTest(UINT, int) { return nullptr; }
CString CCodePageMode::GetName() { return CString("Code page"); }

CString CUtf8Mode::GetName() { return CString("UTF-8"); }

// What the encodings mean for a find and a copy is the window edge's: none of it runs here.
UINT CAsciiMode::CodePage() const { return 0; }
NeedleFit CAsciiMode::MakeNeedle(const std::wstring&, bool, bool, FindNeedle&) const { return NeedleFit::Empty; }
UINT CAsciiMode::ClipboardFormat() const { return 0; }
std::size_t CAsciiMode::ClipboardSize(const BYTE*, std::size_t, LONGLONG) const { return 0; }
void CAsciiMode::FillClipboard(void*, const BYTE*, std::size_t, LONGLONG) const {}

UINT CUnicodeMode::CodePage() const { return 0; }
NeedleFit CUnicodeMode::MakeNeedle(const std::wstring&, bool, bool, FindNeedle&) const { return NeedleFit::Empty; }
void CUnicodeMode::ToCopyGrid(LONGLONG*, LONGLONG*) const {}
UINT CUnicodeMode::ClipboardFormat() const { return 0; }
std::size_t CUnicodeMode::ClipboardSize(const BYTE*, std::size_t, LONGLONG) const { return 0; }
void CUnicodeMode::FillClipboard(void*, const BYTE*, std::size_t, LONGLONG) const {}

NeedleFit CBinaryMode::MakeNeedle(const std::wstring&, bool, bool, FindNeedle&) const { return NeedleFit::Empty; }

UINT CUtf8Mode::CodePage() const { return 0; }
NeedleFit CUtf8Mode::MakeNeedle(const std::wstring&, bool, bool, FindNeedle&) const { return NeedleFit::Empty; }
UINT CUtf8Mode::ClipboardFormat() const { return 0; }
std::size_t CUtf8Mode::ClipboardSize(const BYTE*, std::size_t, LONGLONG) const { return 0; }
void CUtf8Mode::FillClipboard(void*, const BYTE*, std::size_t, LONGLONG) const {}

UINT CCodePageMode::CodePage() const { return 0; }
NeedleFit CCodePageMode::MakeNeedle(const std::wstring&, bool, bool, FindNeedle&) const { return NeedleFit::Empty; }
UINT CCodePageMode::ClipboardFormat() const { return 0; }
std::size_t CCodePageMode::ClipboardSize(const BYTE*, std::size_t, LONGLONG) const { return 0; }
void CCodePageMode::FillClipboard(void*, const BYTE*, std::size_t, LONGLONG) const {}
