#pragma once
// The output written under a temporary name in its own folder and moved over the final name
// only once whole: an earlier file of that name stays exactly as it was until then, and a
// write, close or move that fails leaves no file behind.

#include <cstdio>
#include <string>

#include "patcher/engine/ByteSink.h"

class TempOutputFile : public ByteSink {
public:
    explicit TempOutputFile(const char* pszFinalPath);
    ~TempOutputFile() override;  // removes the temporary file unless it was committed
    TempOutputFile(const TempOutputFile&) = delete;
    TempOutputFile& operator=(const TempOutputFile&) = delete;

    // The temporary file is made at the first write (at Commit for an empty output), so that
    // a job that fails before its output exists touches nothing in the folder.
    bool Write(const uint8_t* p, size_t n) override;
    // Closes the temporary file and moves it over the final name, replacing what was there.
    // False when a write, the close or the move failed: the temporary file is then gone and
    // the final name untouched.
    bool Commit();

    // While there is a temporary file, its path; "" otherwise.
    const std::string& TempPath() const noexcept { return m_temp; }

private:
    bool Open();
    void Discard() noexcept;

    std::string m_final;
    std::string m_temp;
    FILE* m_pFile = nullptr;
    bool m_bFailed = false;
};
