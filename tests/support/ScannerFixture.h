#pragma once
// Fixture trees for the directory scanner: entries, directory links and a bounded run.

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace scannerfixture {

// Creates each entry under base, in order: a name ending in "\" is a folder, any other an
// empty file; entries may lie deeper than the path length limit. False at the first that
// cannot be made.
bool MakeEntries(const std::string& base, std::initializer_list<const char*> entries);

// Runs work on a thread of its own; false when it has not finished within dwMs (the thread
// is then left running, so work must own everything it touches).
bool RunsWithin(DWORD dwMs, std::function<void()> work);

// A directory link at linkPath to the folder target, removed again on destruction.
// The Win32 way comes first; Wine's CreateSymbolicLinkA succeeds without making anything
// and it cannot make junctions, so there a Unix symbolic link is made, which Wine reports
// as a directory with FILE_ATTRIBUTE_REPARSE_POINT.
class ScannerDirLink {
public:
    ScannerDirLink(const std::string& linkPath, const std::string& target);
    ~ScannerDirLink();
    ScannerDirLink(const ScannerDirLink&) = delete;
    ScannerDirLink& operator=(const ScannerDirLink&) = delete;

    bool Made() const { return m_how != How::None; }

private:
    enum class How { None, Win32, Unix };
    std::string m_link;
    How m_how = How::None;
};

}  // namespace scannerfixture
