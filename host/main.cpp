// Kessendrale, the stand-in host: loads the plug-in by file name, calls its exports as the
// real host does, lists the ROMs of a collection folder in its main window and offers the
// plug-in's pop-up entry for each. Options: see HostOptions.h.

#include <windows.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "host/Console.h"
#include "host/DemoDriver.h"
#include "host/HostOptions.h"
#include "host/HostServices.h"
#include "host/MainWindow.h"
#include "host/PluginModule.h"
#include "host/RomCollection.h"

namespace {

std::string ModuleFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path);
    return s.substr(0, s.find_last_of("\\/"));
}

void ToStatusBar(const std::string& text, void* context) {
    if (context) static_cast<MainWindow*>(context)->SetStatus(text);
}

void PrintIdentity(const std::string& path, const PluginModule& plugin) {
    Console::Line("Plug-in:     " + path);
    Console::Line("  name       " + std::string(plugin.getName()));
    Console::Line("  version    " + std::string(plugin.getVersion()));
    Console::Line("  author     " + std::string(plugin.getAuthor()));
    Console::Line("  SDK        " + std::string(plugin.getSDKVersion()));
    Console::Line("  comment    " + std::string(plugin.getSmallComment()));
    Console::Line("  pop-up     " + std::string(plugin.inPopupMenuHave()));
}

int Run(const HostOptions& opt) {
    PluginModule plugin;
    if (!plugin.Load(opt.plugin)) {
        Console::Line("host: " + plugin.Error());
        return 1;
    }
    PrintIdentity(opt.plugin, plugin);
    if (opt.identity) return 0;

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
    int index = -1;
    if (opt.click || opt.demo) {
        index = roms.IndexOfNumber(opt.romNumber);
        if (index < 0) {
            Console::Line("host: no ROM #" + std::to_string(opt.romNumber));
            return 1;
        }
    }

    HostServices::Install(&roms, opt.emulator);
    plugin.initPlugin(&HostServices::FetchRomImage, &HostServices::LaunchRom, 0, 0);

    MainWindow window(roms, plugin);
    if (!window.Create(GetModuleHandleA(nullptr), opt.collection)) {
        Console::Line("host: cannot create the main window (error " + std::to_string(GetLastError()) + ")");
        return 1;
    }
    HostServices::SetStatusSink(&ToStatusBar, &window);

    std::unique_ptr<DemoDriver> demo;
    if (opt.demo) {
        demo.reset(new DemoDriver(opt));
        demo->Attach(window);
    }
    if (index >= 0) window.ChooseEntryLater(index);

    // Wide, so that a letter typed in any script reaches a Unicode window whole.
    MSG msg;
    int exitCode = 0;
    for (;;) {
        BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            exitCode = static_cast<int>(msg.wParam);
            break;
        }
        if (got < 0) {
            exitCode = 1;
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    HostServices::SetStatusSink(nullptr, nullptr);
    return exitCode;
}

}  // namespace

int main(int argc, char** argv) {
    HostOptions opt;
    if (!opt.Parse(argc, argv)) {
        Console::Line(HostOptions::Usage());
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
    try {
        return Run(opt);
    } catch (...) {
        Console::Line("host: unexpected failure");
        return 1;
    }
}
