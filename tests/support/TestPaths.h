#pragma once
// Paths the tests need: the built plug-in, and fresh temporary folders.

#include <string>
#include <vector>

namespace testpaths {

// The plug-in DLL of this build (beside the tests' folder).
std::string PluginDll();

// A new empty folder under the system's temporary folder, removed with all its content
// when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "\\" + name; }

private:
    std::string m_path;
};

// Writes bytes to a file, replacing it; false on failure.
bool WriteFileBytes(const std::string& path, const void* data, size_t size);
bool WriteFileBytes(const std::string& path, const std::string& data);
// The whole file, or an empty string with ok = false.
std::string ReadFileBytes(const std::string& path, bool* ok = nullptr);
bool FileExists(const std::string& path);
// An absolute drive path as the wide file functions take it past the path length limit.
std::wstring LongPath(const std::string& path);
// The names in a folder ("." and ".." left out), in the order the system lists them.
std::vector<std::string> FilesIn(const std::string& dir);

}  // namespace testpaths
