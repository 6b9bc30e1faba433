#pragma once
// The apply job in this process, beside a stand-in for the host's side of fetchRomImage that
// can leave the image in each of the ways a host may, with temporary patch and output
// folders and the job's standard output captured.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boundary/HostTypes.h"
#include "patcher/engine/ApplyJob.h"
#include "tests/support/TestPaths.h"

class ApplyJobFixture : public ::testing::Test {
public:
    enum class HostFill {
        Image,       // setSize with the image's size, then the bytes
        Nothing,     // never calls setSize: the image stays empty
        SizeZero,    // setSize(0)
        SizeTooBig,  // setSize with more than the heap has: NULL, variables unchanged
    };

    struct Host {
        HostFill fill = HostFill::Image;
        std::string rom;  // the image handed over
        int fetches = 0;
        DWORD handle = 0, minusOne = 0;
        SetSizeProc setSize = nullptr;
        bool bSetSizeFailed = false;
        DWORD dwSizeAfter = 0;
        void* pBlockAfter = nullptr;
        std::string createOnFetch;  // a patch that only exists once the host was asked
        std::string createContent;
        std::vector<std::string> launched;
    };

    static constexpr DWORD kRomHandle = 0xC0FFEE;
    static constexpr const char* kRomName = "Demo Quest";
    static constexpr const char* kOutputName = "patched_Demo Quest.gba";

protected:
    void SetUp() override;
    void TearDown() override;

    // The job on the patch, writing to OutputFile(); standard output lands in m_stdout.
    ApplyOutcome Run(const std::string& patchPath);
    ApplyOutcome Run(const std::string& patchPath, const std::string& outputPath);
    // The patches as one chain, writing to OutputFile().
    ApplyOutcome RunChain(const std::vector<std::string>& patchPaths);
    std::string OutputFile() const { return m_out.File(kOutputName); }

    testpaths::TempDir m_ips, m_out;
    Host m_host;
    HostRomInfo m_info = {};
    HostCallbacks m_callbacks = {};
    std::string m_stdout;

private:
    static void WINAPI Fetch(void** ppBuf, DWORD* pSize, DWORD handle, DWORD minusOne, SetSizeProc pfnSetSize);
    static void WINAPI Launch(const char* pszPath);
    static Host* s_pHost;
};
