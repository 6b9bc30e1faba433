#include "viewer/CGoToBox.h"

CGoToBox::CGoToBox(CBFViewCtrl*) : CDialog(0) {}
