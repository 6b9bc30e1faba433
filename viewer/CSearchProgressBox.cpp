#include "viewer/CSearchProgressBox.h"

CSearchProgressBox::CSearchProgressBox(CBFViewCtrl*) : CDialog(0) {}
CSearchProgressBox::~CSearchProgressBox() = default;
BOOL CSearchProgressBox::Open(LPCSTR) { return FALSE; }
void CSearchProgressBox::SetPercent(int) {}
void CSearchProgressBox::Close() {}
