#pragma once
// The host's command line:
//   kessendrale [--plugin DLL] [--collection FOLDER] [--emulator EXE]
//               [--click NUMBER | --demo NUMBER [--demo-patch NAME[|NAME...]]] [--shots FOLDER] [--identity]

#include <string>

class HostOptions {
public:
    // False for an unknown option, a missing value or a number that is not one.
    bool Parse(int argc, char** argv);
    static const char* Usage();

    std::string plugin;      // empty: vortane.dll beside the host's folder
    std::string collection;  // empty: no ROMs listed
    std::string emulator;    // empty: launch requests are only reported
    // --click: the ROM's pop-up entry is chosen once the window is up; a person drives the dialog.
    bool click = false;
    // --demo: the same, and a driver thread works the dialog, then the host reports and exits.
    bool demo = false;
    int romNumber = 0;
    // As the dialog lists it ("Hacks\name.ips"); several of one folder separated by '|', which
    // no file name holds (clicked in that order, all but the first with Ctrl); empty: the first
    // patch with a readme.
    std::string demoPatch;
    std::string shotFolder;  // --demo writes host.bmp and dialog.bmp here
    // --identity: the plug-in is loaded, its identity texts printed, and the host exits (0 when
    // it loaded with its nine exports) without a window.
    bool identity = false;
};
