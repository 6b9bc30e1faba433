// Kessendrale, the stand-in host: loads the plug-in by file name, calls its exports as the
// real host does, and offers its pop-up entry for each ROM of a collection folder.
//
//   kessendrale [--plugin DLL] [--collection FOLDER] [--emulator EXE] [--click NUMBER]

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "host/Console.h"
#include "host/HostServices.h"
#include "host/PluginModule.h"
#include "host/RomCollection.h"

namespace {

std::string ModuleFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of("\\/"));
}

struct Options {
    std::string plugin;
    std::string collection;
    std::string emulator;
    bool click = false;
    int clickNumber = 0;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--plugin" && hasValue) o.plugin = argv[++i];
        else if (a == "--collection" && hasValue) o.collection = argv[++i];
        else if (a == "--emulator" && hasValue) o.emulator = argv[++i];
        else if (a == "--click" && hasValue) {
            o.click = true;
            o.clickNumber = std::atoi(argv[++i]);
        } else return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!Parse(argc, argv, opt)) {
        Console::Line("usage: kessendrale [--plugin DLL] [--collection FOLDER] [--emulator EXE] [--click NUMBER]");
        return 2;
    }
    if (opt.plugin.empty()) {
        char full[MAX_PATH] = {};
        std::string guess = ModuleFolder() + "\\..\\vortane.dll";
        opt.plugin = GetFullPathNameA(guess.c_str(), MAX_PATH, full, nullptr) ? full : guess;
    }
    if (opt.emulator.empty()) {
        const char* env = std::getenv("KESSENDRALE_EMULATOR");
        if (env) opt.emulator = env;
    }

    PluginModule plugin;
    if (!plugin.Load(opt.plugin)) {
        Console::Line("host: " + plugin.Error());
        return 1;
    }
    Console::Line("Plug-in:     " + opt.plugin);
    Console::Line("  name       " + std::string(plugin.getName()));
    Console::Line("  version    " + std::string(plugin.getVersion()));
    Console::Line("  author     " + std::string(plugin.getAuthor()));
    Console::Line("  SDK        " + std::string(plugin.getSDKVersion()));
    Console::Line("  comment    " + std::string(plugin.getSmallComment()));
    Console::Line("  pop-up     " + std::string(plugin.inPopupMenuHave()));

    RomCollection roms;
    if (!opt.collection.empty()) {
        if (!roms.Scan(opt.collection)) {
            Console::Line("host: cannot list " + opt.collection);
            return 1;
        }
        Console::Line("Collection:  " + opt.collection + " (" + std::to_string(roms.Roms().size()) + " ROMs)");
        for (const RomEntry& r : roms.Roms())
            Console::Line("  #" + std::to_string(r.number) + "  " + r.title + "  (" + std::to_string(r.size) +
                          " bytes)  [pop-up: " + plugin.inPopupMenuHave() + "]");
    }

    HostServices::Install(&roms, opt.emulator);
    plugin.initPlugin(&HostServices::FetchRomImage, &HostServices::LaunchRom, 0, 0);

    if (opt.click) {
        for (size_t i = 0; i < roms.Roms().size(); ++i) {
            const RomEntry& r = roms.Roms()[i];
            if (r.number != opt.clickNumber) continue;
            HostRomInfo info = {};
            info.romHandle = static_cast<DWORD>(i + 1);
            info.romName = r.title.c_str();
            info.romNumber = r.number;
            Console::Line("host: pop-up entry clicked for #" + std::to_string(r.number));
            plugin.onPopupMenuHaveClick(0, &info);
            Console::Line("host: the plug-in returned");
            return 0;
        }
        Console::Line("host: no ROM #" + std::to_string(opt.clickNumber));
        return 1;
    }
    return 0;
}
