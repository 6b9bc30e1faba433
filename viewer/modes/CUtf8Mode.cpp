#include "viewer/modes/CUtf8Mode.h"

CString CUtf8Mode::GetName() { return CString("UTF-8"); }
