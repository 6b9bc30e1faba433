#include "tests/support/TestPaths.h"

#include <windows.h>

#include "framework/UniqueHandle.h"

#include <atomic>
#include <cstdio>

namespace testpaths {

std::string PluginDll() {
    char exe[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string dir(exe);
    dir = dir.substr(0, dir.find_last_of("\\/"));   // .../tests
    dir = dir.substr(0, dir.find_last_of("\\/"));   // the build folder
    return dir + "\\vortane.dll";
}

namespace {
// Wide and long-path, so that fixtures deeper than the path length limit go too.
void RemoveTree(const std::wstring& dir) {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::wstring name = fd.cFileName;
            if (name == L"." || name == L"..") continue;
            std::wstring full = dir + L"\\" + name;
            SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                RemoveTree(full);
            else if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveDirectoryW(full.c_str());
            else
                DeleteFileW(full.c_str());
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryW(dir.c_str());
}
std::atomic<int> g_counter{0};
}  // namespace

TempDir::TempDir() {
    char tmp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, tmp);
    std::string base(tmp);
    if (!base.empty() && base.back() == '\\') base.pop_back();
    for (int i = 0;; ++i) {
        char name[96];
        snprintf(name, sizeof name, "\\vortane-%lu-%d-%d", GetCurrentProcessId(), g_counter++, i);
        m_path = base + name;
        if (CreateDirectoryA(m_path.c_str(), nullptr)) break;
    }
}

TempDir::~TempDir() { RemoveTree(LongPath(m_path)); }

std::wstring LongPath(const std::string& path) {
    std::wstring wide(path.size(), L'\0');
    const int n = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), &wide[0],
                                      static_cast<int>(wide.size()));
    wide.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return L"\\\\?\\" + wide;
}

bool WriteFileBytes(const std::string& path, const void* data, size_t size) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(data, 1, size, f) == size;
    return fclose(f) == 0 && ok;
}

bool WriteFileBytes(const std::string& path, const std::string& data) {
    return WriteFileBytes(path, data.data(), data.size());
}

std::string ReadFileBytes(const std::string& path, bool* ok) {
    std::string out;
    FILE* f = fopen(path.c_str(), "rb");
    if (ok) *ok = f != nullptr;
    if (!f) return out;
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
    return out;
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::vector<std::string> FilesIn(const std::string& dir) {
    std::vector<std::string> out;
    WIN32_FIND_DATAA fd;
    ScopedFindHandle find(FindFirstFileA((dir + "\\*").c_str(), &fd));
    if (!find) return out;
    do {
        const std::string name = fd.cFileName;
        if (name != "." && name != "..") out.push_back(name);
    } while (FindNextFileA(find.Get(), &fd));
    return out;
}

}  // namespace testpaths
