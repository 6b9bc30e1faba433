#include "patcher/engine/TempOutputFile.h"

#include <cstring>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <stdlib.h>
#include <unistd.h>
#endif

namespace {

// The folder part of a path, with its separator ("" for a bare name): the temporary file
// lies beside the final one, on the same volume, so that the move is a rename.
std::string FolderOf(const std::string& path) {
    const size_t at = path.find_last_of("\\/");
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

}  // namespace

TempOutputFile::TempOutputFile(const char* pszFinalPath) : m_final(pszFinalPath ? pszFinalPath : "") {}

TempOutputFile::~TempOutputFile() { Discard(); }

bool TempOutputFile::Open() {
    if (m_final.empty()) return false;
    const std::string folder = FolderOf(m_final);
#ifdef _WIN32
    // A name of its own that nothing else holds: the system makes the file.
    char szTemp[MAX_PATH];
    if (!::GetTempFileNameA(folder.empty() ? "." : folder.c_str(), "vor", 0, szTemp)) return false;
    m_temp = szTemp;
    m_pFile = std::fopen(szTemp, "wb");
#else
    std::string pattern = folder + "vorXXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
    if (fd < 0) return false;
    m_temp = name.data();
    m_pFile = ::fdopen(fd, "wb");
    if (!m_pFile) ::close(fd);
#endif
    return m_pFile != nullptr;
}

bool TempOutputFile::Write(const uint8_t* p, size_t n) {
    if (m_bFailed) return false;
    if (!m_pFile && !Open()) m_bFailed = true;
    else if (n && std::fwrite(p, 1, n, m_pFile) != n) m_bFailed = true;
    return !m_bFailed;
}

bool TempOutputFile::Commit() {
    if (!m_bFailed && !m_pFile && !Open()) m_bFailed = true;
    if (m_pFile) {
        if (std::fclose(m_pFile) != 0) m_bFailed = true;
        m_pFile = nullptr;
    }
    if (!m_bFailed) {
#ifdef _WIN32
        const bool bMoved =
            ::MoveFileExA(m_temp.c_str(), m_final.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
        const bool bMoved = std::rename(m_temp.c_str(), m_final.c_str()) == 0;
#endif
        if (bMoved) {
            m_temp.clear();
            return true;
        }
        m_bFailed = true;
    }
    Discard();
    return false;
}

void TempOutputFile::Discard() noexcept {
    if (m_pFile) std::fclose(m_pFile);
    m_pFile = nullptr;
    if (!m_temp.empty()) std::remove(m_temp.c_str());
    m_temp.clear();
}
