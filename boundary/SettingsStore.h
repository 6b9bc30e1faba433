#pragma once
// The plug-in's two remembered folders, one string value each under its key in
// HKEY_LOCAL_MACHINE. No state is kept between calls.

#include <windows.h>

// The two values.
constexpr char kSettingBasePath[] = "IPSBasePath";
constexpr char kSettingOutputPath[] = "OutputPath";

// Stores value (with its terminating zero) as REG_EXPAND_SZ. 1 when stored, else 0.
BOOL WriteSetting(const char* valueName, const char* value);

// Reads valueName into buffer as a zero-terminated string, unexpanded. 1 when read,
// 0 when the key or value is missing or the string does not fit in bufferSize bytes
// (the buffer's content is then undefined).
BOOL ReadSetting(const char* valueName, char* buffer, DWORD bufferSize);
