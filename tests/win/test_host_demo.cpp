// The host's headless demo: kessendrale --demo on a small collection works the real patch
// dialog from its driver thread, reports what happened and ends with the demo's exit code.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "framework/UniqueHandle.h"
#include "tests/support/IpsText.h"
#include "tests/support/PluginRegistry.h"
#include "tests/support/TestPaths.h"

using testpaths::TempDir;

namespace {

std::string HostExe() {
    std::string dll = testpaths::PluginDll();
    return dll.substr(0, dll.find_last_of('\\')) + "\\host\\kessendrale.exe";
}

// Runs the host to its end with its standard output in a file; the exit code, or
// STILL_ACTIVE when it had to be ended after a minute.
DWORD RunHost(const std::string& args, const std::string& outputFile) {
    SECURITY_ATTRIBUTES sa = {sizeof sa, nullptr, TRUE};
    ScopedHandle out(CreateFileA(outputFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa,
                                 CREATE_ALWAYS, 0, nullptr));
    if (!out) return STILL_ACTIVE;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = si.hStdError = out.Get();
    std::string cmd = "\"" + HostExe() + "\" --plugin \"" + testpaths::PluginDll() + "\" " + args;
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessA(nullptr, &cmd[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) return STILL_ACTIVE;
    ScopedHandle process(pi.hProcess), thread(pi.hThread);
    if (WaitForSingleObject(process.Get(), 60000) != WAIT_OBJECT_0) TerminateProcess(process.Get(), 3);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process.Get(), &code);
    return code;
}

}  // namespace

TEST(HostDemo, EndsWithZeroOnlyWhenThePatchedRomWasWritten) {
    const std::string second = IpsText::Encode({{1, "Y", 0, 0}});
    struct Case {
        const char* what;
        std::string patch;
        const char* demoPatch;
        DWORD exitCode;
        std::vector<std::string> written;  // the output folder's files afterwards
        const char* said;                  // a line of the host's output
        const char* content;               // of the patched ROM
    } cases[] = {
        {"applied", IpsText::Encode({{0, "ZZ", 0, 0}}), "hack42.ips", 0, {"patched_Demo.gba"}, "demo: written ", "ZZcd"},
        {"cut short", IpsText::Encode({{0, "ZZ", 0, 0}}, false), "hack42.ips", 1, {},
         "demo: message box: Erreur sur le parse", ""},
        // The question is answered yes: the second after the first.
        {"two patches", IpsText::Encode({{0, "ZZ", 0, 0}}), "hack42.ips|more42.ips", 0, {"patched_Demo.gba"},
         "demo: answered yes", "ZYcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir roms, ips, out, log;
        ASSERT_TRUE(testpaths::WriteFileBytes(roms.File("0042 - Demo.gba"), "abcd"));
        ASSERT_TRUE(testpaths::WriteFileBytes(ips.File("hack42.ips"), c.patch));
        ASSERT_TRUE(testpaths::WriteFileBytes(ips.File("more42.ips"), second));
        PluginRegistry registry;
        ASSERT_TRUE(PluginRegistry::Set("IPSBasePath", ips.Path()));
        ASSERT_TRUE(PluginRegistry::Set("OutputPath", out.Path()));

        const std::string output = log.File("host.txt");
        EXPECT_EQ(RunHost("--collection \"" + roms.Path() + "\" --demo 42 --demo-patch \"" + c.demoPatch + "\"", output),
                  c.exitCode);
        const std::string said = testpaths::ReadFileBytes(output);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(testpaths::FilesIn(out.Path()), c.written);
        if (c.exitCode == 0) {
            EXPECT_EQ(testpaths::ReadFileBytes(out.File("patched_Demo.gba")), c.content);
        }
    }
}
