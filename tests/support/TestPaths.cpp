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
void RemoveTree(const std::string& dir) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = fd.cFileName;
            if (name == "." || name == "..") continue;
            std::string full = dir + "\\" + name;
            SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
                RemoveTree(full);
            else if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveDirectoryA(full.c_str());
            else
                DeleteFileA(full.c_str());
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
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

TempDir::~TempDir() { RemoveTree(m_path); }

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
