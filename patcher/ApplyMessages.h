#pragma once
// The texts of the message boxes that tell the user how applying a patch went (Windows-1252).

#include "framework/CString.h"
#include "patcher/engine/ApplyJob.h"

class ApplyMessages {
public:
    static const char kParseError[];     // patch path
    static const char kPatchDamaged[];   // patch path
    static const char kWrongSource[];    // patch path, expected CRC32 and size, the ROM's
    static const char kWrongResult[];    // patch path, the result's CRC32, the expected one
    static const char kNoMemory[];       // format name, patch path
    static const char kWriteError[];     // output path

    // The text for the outcome; empty when the user is told nothing (written, or a missing
    // patch, which only standard output reports).
    static CString For(const ApplyOutcome& outcome, const char* pszPatchPath, const char* pszOutputPath);
};
