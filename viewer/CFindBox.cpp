#include "viewer/CFindBox.h"

CFindBox::CFindBox(CBFViewCtrl*) : CDialog(0) {}
CFindBox::~CFindBox() = default;
BOOL CFindBox::Open() { return FALSE; }
void CFindBox::Close() {}
