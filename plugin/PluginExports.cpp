#include "plugin/PluginExports.h"

#include "patcher/PopupSequence.h"
#include "res/resource.h"

HostCallbacks g_hostCallbacks = {nullptr, nullptr, 0};

namespace {
// Static storage: each export hands out the same address every time.
const char kName[] = VORTANE_NAME;
const char kVersion[] = "1.0";
const char kAuthor[] = "Zerfal & Ombrik";
const char kSdkVersion[] = "0.1";
const char kComment[] = "Ce module applique un ou plusieurs fichiers IPS \xE0 la ROM.";
const char kPopupLabel[] = VORTANE_NAME;
}  // namespace

extern "C" {

const char* WINAPI getName() { return kName; }
const char* WINAPI getVersion() { return kVersion; }
const char* WINAPI getAuthor() { return kAuthor; }
const char* WINAPI getSDKVersion() { return kSdkVersion; }
const char* WINAPI getSmallComment() { return kComment; }
const char* WINAPI inPopupMenuHave() { return kPopupLabel; }

void WINAPI initPlugin(FetchRomImageProc fetchRomImage, LaunchRomProc launchRom, DWORD hostData,
                       DWORD) {
    g_hostCallbacks.fetchRomImage = fetchRomImage;
    g_hostCallbacks.launchRom = launchRom;
    g_hostCallbacks.hostData = hostData;
}

void WINAPI onPopupMenuHaveClick(DWORD, const HostRomInfo* pRomInfo) {
    // The host's thread must never see an exception (no memory for a string, the viewer's
    // window class refused): the click then simply ends.
    if (!pRomInfo) return;
    try {
        PopupSequence::Run(pRomInfo, &g_hostCallbacks);
    } catch (...) {
    }
}

}  // extern "C"
