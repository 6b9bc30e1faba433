#include "framework/CResourceException.h"

IMPLEMENT_DYNAMIC(CResourceException, CException)

void AfxThrowResourceException() { throw CResourceException(); }
