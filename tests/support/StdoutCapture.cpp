#include "tests/support/StdoutCapture.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "tests/support/TestPaths.h"

StdoutCapture::StdoutCapture() {
    char dir[MAX_PATH] = {}, file[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, dir);
    GetTempFileNameA(dir, "out", 0, file);
    m_path = file;
    fflush(stdout);
    m_savedFd = _dup(_fileno(stdout));
    int fd = _open(m_path.c_str(), _O_WRONLY | _O_TRUNC | _O_BINARY);
    _dup2(fd, _fileno(stdout));
    _close(fd);
}

StdoutCapture::~StdoutCapture() { Finish(); }

std::string StdoutCapture::Finish() {
    if (m_done) return m_text;
    m_done = true;
    fflush(stdout);
    _dup2(m_savedFd, _fileno(stdout));
    _close(m_savedFd);
    m_text = testpaths::ReadFileBytes(m_path);
    DeleteFileA(m_path.c_str());
    return m_text;
}
