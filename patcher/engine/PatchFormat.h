#pragma once
// Which engine reads a patch file: chosen by the file's extension alone.

enum class PatchFormat { Unknown, Ips, Bps, Ups, Xdelta };

// The extension after the last dot of the last path component, by its first three letters in
// either case: the system's wildcard also matches a long name through its 8.3 name, whose
// extension is the long one's first three letters, so "x42.ipsx" is listed by "*42*.ips" and
// read as IPS like every other file that pattern lists. "xde" (.xdelta) and "vcd"
// (.vcdiff) are both VCDIFF.
PatchFormat PatchFormatOfPath(const char* pszPath) noexcept;

// "IPS", "BPS", "UPS", "xdelta"; "" for Unknown.
const char* PatchFormatName(PatchFormat format) noexcept;
