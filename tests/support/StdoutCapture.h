#pragma once
// Sends the process's standard output to a file while it lives and hands back what was
// written, byte for byte.

#include <string>

class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Stops capturing (once) and returns everything written meanwhile.
    std::string Finish();

private:
    std::string m_path;
    int m_savedFd = -1;
    bool m_done = false;
    std::string m_text;
};
