#pragma once
// A static text control of a dialog.

#include "framework/CWnd.h"

class CStatic : public CWnd {};
