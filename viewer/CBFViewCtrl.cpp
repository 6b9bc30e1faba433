#include "viewer/CBFViewCtrl.h"

IMPLEMENT_DYNAMIC(CBFViewCtrl, CWnd)
