#pragma once
// What a test under Wine does from the Unix side, beside the Windows calls: paths and programs
// of the machine the prefix runs on.

#include <windows.h>

#include <string>

namespace unixside {

bool UnderWine();
// The Unix path of a Windows path, through Wine's own export; empty when there is none.
std::string UnixPath(const std::string& path);
// Wine starts a Unix program named by its Unix path like any other; its process handle
// cannot be waited on, so callers watch for the program's effect instead.
bool StartUnixCommand(const std::string& commandLine);
// Cuts the file to nSize bytes with the Unix truncate, which no mapping refuses, and waits
// until the system sees the new size; false when that could not be done.
bool CutFile(const std::string& path, LONGLONG nSize);

}  // namespace unixside
