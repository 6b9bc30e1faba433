#include "host/PluginModule.h"

bool PluginModule::Load(const std::string& path) {
    m_module.Reset(LoadLibraryA(path.c_str()));
    if (!m_module) {
        m_error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    struct Entry {
        const char* name;
        FARPROC* slot;
    } entries[] = {
        {"getName", reinterpret_cast<FARPROC*>(&getName)},
        {"getVersion", reinterpret_cast<FARPROC*>(&getVersion)},
        {"getAuthor", reinterpret_cast<FARPROC*>(&getAuthor)},
        {"getSDKVersion", reinterpret_cast<FARPROC*>(&getSDKVersion)},
        {"getSmallComment", reinterpret_cast<FARPROC*>(&getSmallComment)},
        {"inPopupMenuHave", reinterpret_cast<FARPROC*>(&inPopupMenuHave)},
        {"initPlugin", reinterpret_cast<FARPROC*>(&initPlugin)},
        {"setSize", reinterpret_cast<FARPROC*>(&setSize)},
        {"onPopupMenuHaveClick", reinterpret_cast<FARPROC*>(&onPopupMenuHaveClick)},
    };
    for (const Entry& e : entries) {
        *e.slot = GetProcAddress(m_module.Get(), e.name);
        if (!*e.slot) {
            m_error = path + " does not export " + e.name;
            return false;
        }
    }
    return true;
}
