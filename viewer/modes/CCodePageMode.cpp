#include "viewer/modes/CCodePageMode.h"

CString CCodePageMode::GetName() { return CString(m_text.HasPairs() ? "Shift-JIS" : "DOS (437)"); }
