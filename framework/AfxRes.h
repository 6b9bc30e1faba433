#pragma once
// Resource ids the class library itself reads; plain defines so that resource scripts take them too.

#define AFX_IDS_APP_TITLE 0xE000
