#include "tests/support/ApplyJobFixture.h"

#include <cstring>

#include "patcher/HostSetSize.h"
#include "tests/support/StdoutCapture.h"

ApplyJobFixture::Host* ApplyJobFixture::s_pHost = nullptr;

void ApplyJobFixture::SetUp() {
    s_pHost = &m_host;
    m_host.rom = std::string("ROMDATA!", 8);
    m_info.romHandle = kRomHandle;
    m_info.romName = kRomName;
    m_info.romNumber = 42;
    m_callbacks.fetchRomImage = &Fetch;
    m_callbacks.launchRom = &Launch;
}

void ApplyJobFixture::TearDown() { s_pHost = nullptr; }

ApplyOutcome ApplyJobFixture::Run(const std::string& patchPath) { return Run(patchPath, OutputFile()); }

ApplyOutcome ApplyJobFixture::Run(const std::string& patchPath, const std::string& outputPath) {
    StdoutCapture capture;
    ApplyOutcome outcome = ApplyJob::Run(&m_callbacks, &m_info, &setSize, patchPath.c_str(), outputPath.c_str());
    m_stdout = capture.Finish();
    return outcome;
}

ApplyOutcome ApplyJobFixture::RunChain(const std::vector<std::string>& patchPaths) {
    StdoutCapture capture;
    ApplyOutcome outcome = ApplyJob::RunChain(&m_callbacks, &m_info, &setSize, patchPaths, OutputFile().c_str());
    m_stdout = capture.Finish();
    return outcome;
}

void WINAPI ApplyJobFixture::Fetch(void** ppBuf, DWORD* pSize, DWORD handle, DWORD minusOne, SetSizeProc pfnSetSize) {
    Host& h = *s_pHost;
    ++h.fetches;
    h.handle = handle;
    h.minusOne = minusOne;
    h.setSize = pfnSetSize;
    if (!h.createOnFetch.empty()) testpaths::WriteFileBytes(h.createOnFetch, h.createContent);
    switch (h.fill) {
    case HostFill::Nothing:
        break;
    case HostFill::SizeZero:
        h.bSetSizeFailed = pfnSetSize(ppBuf, pSize, 0) == nullptr;
        break;
    case HostFill::SizeTooBig: {
        void* pBefore = *ppBuf;
        h.bSetSizeFailed = pfnSetSize(ppBuf, pSize, 0xFFFFFFF0u) == nullptr;
        EXPECT_EQ(*ppBuf, pBefore) << "a failed setSize leaves the host's variables";
        EXPECT_EQ(*pSize, 0u);
        break;
    }
    case HostFill::Image:
        if (void* p = pfnSetSize(ppBuf, pSize, static_cast<DWORD>(h.rom.size())))
            std::memcpy(p, h.rom.data(), h.rom.size());
        else
            h.bSetSizeFailed = true;
        break;
    }
    h.dwSizeAfter = *pSize;
    h.pBlockAfter = *ppBuf;
}

void WINAPI ApplyJobFixture::Launch(const char* pszPath) { s_pHost->launched.push_back(pszPath); }
