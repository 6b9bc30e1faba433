#pragma once
// The ninth export: the host resizes the ROM image through it while fetchRomImage fills the
// image in. It lives with the patch glue that hands its address to the host; the export list
// (plugin/vortane.def) names it with the other eight.

#include "boundary/HostTypes.h"

extern "C" void* WINAPI setSize(void** ppBuffer, DWORD* pdwSize, DWORD dwNewSize);
