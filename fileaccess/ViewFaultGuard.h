#pragma once
// Reads of a mapped view may fail to arrive: the file was cut from outside, a share dropped,
// removable media pulled. The system then raises an in-page error, which ends the process
// unless someone handles it. A watched view that faults is replaced, at its own address, by
// zero pages; the read goes on harmlessly, and its owner learns of the loss through the flag
// it gave and closes the file at the end of the operation.

#include <windows.h>

class ViewFaultGuard {
public:
    // Starts watching [pView, pView + dwLength). *pnLost becomes non-zero when the view is lost;
    // it must outlive the watch. FALSE when the table of watched views is full (the view is
    // then read unguarded).
    static BOOL Watch(const void* pView, DWORD dwLength, volatile LONG* pnLost);
    // Ends the watch and takes the view away: unmapped, or its zero pages released.
    static void Unmap(const void* pView);
};
