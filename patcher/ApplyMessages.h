#pragma once
// The texts of the message boxes that tell the user how applying a patch went (Windows-1252).

#include <vector>

#include "framework/CString.h"
#include "patcher/engine/ApplyJob.h"

class ApplyMessages {
public:
    static const char kParseError[];      // patch path
    static const char kPatchDamaged[];    // patch path
    static const char kWrongSource[];     // patch path, expected CRC32 and size, the ROM's
    static const char kWrongResult[];     // patch path, the result's CRC32, the expected one
    static const char kNoMemory[];        // format name, patch path
    static const char kWriteError[];      // output path
    static const char kWindowChecksum[];  // patch path
    static const char kAlreadyPatched[];  // patch path
    static const char kRomUnreadable[];
    // Before the text of a chain's failing step: the step (from 1) and the chain's length.
    static const char kChainStep[];
    // The question before a chain is applied: the count, then one kChainLine per patch (its
    // place from 1, its listed name).
    static const char kConfirmChain[];
    static const char kChainLine[];

    // The text for the outcome; empty when the user is told nothing (written, or a missing
    // patch, which only standard output reports).
    static CString For(const ApplyOutcome& outcome, const char* pszPatchPath, const char* pszOutputPath);
    // The same for a chain: with two or more patches a failing step's text names that step's
    // patch, after kChainStep; a failure before the first step or after the last, and any
    // failure of a patch alone, has the text a single patch has always had.
    static CString ForChain(const ApplyOutcome& outcome, const std::vector<CString>& patchPaths,
                            const char* pszOutputPath);
    static CString ChainConfirmation(const std::vector<CString>& listedNames);
};
