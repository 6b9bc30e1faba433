#include "tests/support/ScannerFixture.h"

#include <memory>
#include <thread>

#include "framework/UniqueHandle.h"
#include "tests/support/UnixSide.h"

namespace scannerfixture {

using unixside::StartUnixCommand;
using unixside::UnderWine;
using unixside::UnixPath;

namespace {

const DWORD kLinkWaitMs = 5000;

bool IsDirLink(const std::string& path) {
    const DWORD attr = GetFileAttributesA(path.c_str());
    const DWORD both = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    return attr != INVALID_FILE_ATTRIBUTES && (attr & both) == both;
}

template <class Pred>
bool WaitFor(Pred pred) {
    const DWORD dwStart = GetTickCount();
    while (!pred()) {
        if (GetTickCount() - dwStart > kLinkWaitMs) return false;
        Sleep(10);
    }
    return true;
}

}  // namespace

bool MakeEntries(const std::string& base, std::initializer_list<const char*> entries) {
    for (const char* entry : entries) {
        std::string path = base + "\\" + entry;
        if (path.back() == '\\') {
            path.pop_back();
            if (!CreateDirectoryA(path.c_str(), nullptr)) return false;
        } else {
            ScopedHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!file) return false;
        }
    }
    return true;
}

bool RunsWithin(DWORD dwMs, std::function<void()> work) {
    struct State {
        std::function<void()> work;
        ScopedHandle done;
    };
    auto state = std::make_shared<State>();
    state->work = std::move(work);
    state->done.Reset(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!state->done) return false;
    std::thread([state] {
        state->work();
        SetEvent(state->done.Get());
    }).detach();
    return WaitForSingleObject(state->done.Get(), dwMs) == WAIT_OBJECT_0;
}

ScannerDirLink::ScannerDirLink(const std::string& linkPath, const std::string& target)
    : m_link(linkPath) {
    const DWORD flags = SYMBOLIC_LINK_FLAG_DIRECTORY | 0x2;  // ALLOW_UNPRIVILEGED_CREATE
    if (CreateSymbolicLinkA(linkPath.c_str(), target.c_str(), flags) && IsDirLink(linkPath)) {
        m_how = How::Win32;
        return;
    }
    if (!UnderWine()) return;
    const std::string unixLink = UnixPath(linkPath), unixTarget = UnixPath(target);
    if (unixLink.empty() || unixTarget.empty()) return;
    if (StartUnixCommand("/bin/ln -s -- \"" + unixTarget + "\" \"" + unixLink + "\"") &&
        WaitFor([&] { return IsDirLink(linkPath); }))
        m_how = How::Unix;
}

ScannerDirLink::~ScannerDirLink() {
    auto gone = [&] { return GetFileAttributesA(m_link.c_str()) == INVALID_FILE_ATTRIBUTES; };
    switch (m_how) {
    case How::Win32:
        RemoveDirectoryA(m_link.c_str());
        break;
    case How::Unix:
        // Wine cannot remove a Unix link itself; rm removes the link, never its target.
        if (StartUnixCommand("/bin/rm -f -- \"" + UnixPath(m_link) + "\"")) WaitFor(gone);
        break;
    case How::None:
        break;
    }
}

}  // namespace scannerfixture
