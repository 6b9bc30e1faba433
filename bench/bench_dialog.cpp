// The patch dialog opened through the exports as a host opens it, over a patch collection of
// 2,000 folders and 50,000 files: the time from the pop-up call until the dialog shows its
// filled folder combo box and patch list, and the time to switch to folders of 1,250, 2,500
// and 5,000 matching patches. Each figure stands next to its limit measured in the same run:
// the scanner's own walk of the same folders (ScanFolders for the opening, ScanFolders plus
// ScanFiles for a folder), so what the ratio shows is what the dialog adds on top of it.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchSupport.h"
#include "fileaccess/CDirScanner.h"
#include "framework/UniqueHandle.h"
#include "boundary/HostTypes.h"
#include "boundary/SettingsStore.h"
#include "res/resource.h"

namespace {

using bench::Now;

typedef void(WINAPI* InitPluginProc)(FetchRomImageProc, LaunchRomProc, DWORD, DWORD);
typedef void(WINAPI* ClickProc)(DWORD, const HostRomInfo*);

const int kRomNumber = 42;
const char kPattern[] = "*42*.ips";
const int kRounds = 5;
const double kGoal = 1.3;
// Bumped whenever the layout below changes, so that a cached tree of another layout is
// never measured.
const char kTreeName[] = "tree-v1";

const int kFolders = 2000;  // below the base
const int kFiles = 50000;
const int kTopFolders = 100;
const int kSubsPerTop = 15;
const int kBaseFiles = 10;

// The folders whose patch lists are timed, smallest first; each holds its patches and as many
// readmes, and nothing else, so exactly that many names match the pattern.
struct BigFolder {
    const char* rel;  // as the combo box lists it, below the base
    int patches;
};
const BigFolder kBig[] = {
    {"\\Hacks\\Sprites\\Anciens", 1250},
    {"\\Hacks\\Couleurs", 2500},
    {"\\Traductions\\Complet", 5000},
};
const int kNumBig = sizeof kBig / sizeof kBig[0];

const char* const kWords[] = {"Aventure", "Combat",     "Course",   "Donjon",  "Espace",
                              "Foret",    "Legende",    "Mystere",  "Ombre",   "Plateforme",
                              "Quete",    "Royaume",    "Sport",    "Tactique", "Tempete",
                              "Volcan",   "Chevalier",  "Dragon",   "Pirate",  "Robot"};
const int kNumWords = sizeof kWords / sizeof kWords[0];

std::string Title(unsigned n) {
    return std::string(kWords[n % kNumWords]) + " " + kWords[(n / kNumWords + 7) % kNumWords];
}

std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* fmt, ...) {
    char buf[512];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    return buf;
}

bool MakeFile(const std::string& path) {
    ScopedHandle h(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
    return h.IsValid();
}


// The folders below the base, parents before children: the big folders' branches, then
// 100 groups of 15 game folders, 394 of which hold a third level.
std::vector<std::string> FolderLayout() {
    std::vector<std::string> folders = {"Hacks", "Hacks\\Couleurs", "Hacks\\Sprites",
                                        "Hacks\\Sprites\\Anciens", "Traductions",
                                        "Traductions\\Complet"};
    const int nGames = kTopFolders * kSubsPerTop;
    const int nThird = kFolders - static_cast<int>(folders.size()) - kTopFolders - nGames;
    int game = 0;
    for (int t = 0; t < kTopFolders; ++t) {
        const std::string top = Format("Groupe %02d - %s", t, kWords[t % kNumWords]);
        folders.push_back(top);
        for (int s = 0; s < kSubsPerTop; ++s, ++game) {
            const std::string sub = top + "\\" + Format("%04d_%s", (game * 37 + 5) % 10000,
                                                        Title(game).c_str());
            folders.push_back(sub);
            // Spread the third level evenly over the game folders.
            if ((game + 1) * nThird / nGames != game * nThird / nGames)
                folders.push_back(sub + "\\Anciennes versions");
        }
    }
    return folders;
}

bool IsBig(const std::string& rel) {
    for (const BigFolder& b : kBig)
        if ("\\" + rel == b.rel) return true;
    return false;
}

// Makes the collection under root; false at the first entry that cannot be made.
bool MakeCollection(const std::string& root) {
    if (!::CreateDirectoryA(root.c_str(), nullptr)) return false;
    const std::vector<std::string> folders = FolderLayout();
    for (const std::string& f : folders)
        if (!::CreateDirectoryA((root + "\\" + f).c_str(), nullptr)) return false;

    // The base itself: a few patches for ROM 42 among others.
    const char* const baseFiles[kBaseFiles] = {
        "0042_Base (v1.0).ips", "0042_Base (v1.0).txt", "1420_Course Royaume (v1.1).ips",
        "1420_Course Royaume (v1.1).txt", "0142_Dragon Espace (v2.0).ips",
        "0142_Dragon Espace (v2.0).txt", "0007_Ombre Quete (v1.3).ips",
        "0007_Ombre Quete (v1.3).txt", "Lisez-moi.txt", "Collection.nfo"};
    for (const char* name : baseFiles)
        if (!MakeFile(root + "\\" + name)) return false;

    int nMade = kBaseFiles;
    for (const BigFolder& b : kBig) {
        for (int i = 0; i < b.patches; ++i) {
            const std::string stem = root + b.rel + "\\" +
                                     Format("0042_%s (rev %04d)", Title(i * 13).c_str(), i);
            if (!MakeFile(stem + ".ips") || !MakeFile(stem + ".txt")) return false;
        }
        nMade += 2 * b.patches;
    }

    // The rest spread evenly over the other folders: pairs of a patch and its readme, and
    // archives, for games numbered across 0000-9999 (some of them hold a 42).
    std::vector<const std::string*> others;
    for (const std::string& f : folders)
        if (!IsBig(f)) others.push_back(&f);
    const int nRest = kFiles - nMade;
    const int nOthers = static_cast<int>(others.size());
    unsigned patch = 0;
    for (int i = 0; i < nOthers; ++i) {
        const int n = (i + 1) * nRest / nOthers - i * nRest / nOthers;
        const std::string folder = root + "\\" + *others[i] + "\\";
        for (int j = 0; j < n; ++j) {
            const unsigned game = (patch * 7919u) % 10000u;
            const std::string stem = Format("%04u_%s (v1.%u)", game, Title(patch).c_str(), patch % 10);
            std::string name;
            switch (j % 5) {
            case 0: case 3: name = stem + ".ips"; break;
            case 1: case 4: name = stem + ".txt"; ++patch; break;
            default: name = Format("%04u_%s.zip", game, Title(patch + 3).c_str()); break;
            }
            if (!MakeFile(folder + name)) return false;
        }
    }
    return true;
}

// The cached collection, made on first use; empty when it cannot be made.
std::string Collection(const std::string& dataDir, bool* pMade, double* pSeconds) {
    const std::string root = dataDir + "\\" + kTreeName;
    const std::string done = root + ".done";
    *pMade = false;
    if (::GetFileAttributesA(done.c_str()) != INVALID_FILE_ATTRIBUTES) return root;
    ::CreateDirectoryA(dataDir.c_str(), nullptr);
    bench::RemoveTree(root);
    const double t0 = Now();
    if (!MakeCollection(root) || !MakeFile(done)) {
        bench::RemoveTree(root);
        return std::string();
    }
    *pMade = true;
    *pSeconds = Now() - t0;
    return root;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The two settings the dialog reads, set for the run and put back as they were afterwards.
class SettingsForRun {
public:
    SettingsForRun(const std::string& base, const std::string& output) {
        for (int i = 0; i < 2; ++i) m_had[i] = ReadSetting(kNames[i], m_old[i], sizeof m_old[i]) != 0;
        m_ok = WriteSetting(kNames[0], base.c_str()) && WriteSetting(kNames[1], output.c_str());
    }
    ~SettingsForRun() {
        for (int i = 0; i < 2; ++i) {
            if (m_had[i]) {
                WriteSetting(kNames[i], m_old[i]);
                continue;
            }
            ScopedRegKey key;
            if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Kessendrale\\Plugins\\" VORTANE_NAME,
                                0, KEY_SET_VALUE, key.Put()) == ERROR_SUCCESS)
                ::RegDeleteValueA(key.Get(), kNames[i]);
        }
    }
    SettingsForRun(const SettingsForRun&) = delete;
    SettingsForRun& operator=(const SettingsForRun&) = delete;
    bool Ok() const { return m_ok; }

private:
    static constexpr const char* kNames[2] = {kSettingBasePath, kSettingOutputPath};
    bool m_had[2] = {};
    char m_old[2][MAX_PATH] = {};
    bool m_ok = false;
};

void WINAPI FetchNothing(void**, DWORD*, DWORD, DWORD, SetSizeProc) {}
void WINAPI LaunchNothing(const char*) {}

struct Expected {
    size_t folders = 0;    // combo items: the folders below the base and "\"
    size_t basePatches = 0;
    size_t big[kNumBig] = {};
};

struct RoundFigures {
    double open = 0;
    double select[kNumBig] = {};
    std::string error;  // empty when every figure of the round was measured
};

// The host's second thread: waits for the dialog of the thread that made the pop-up call,
// times it, drives the folder selections and cancels it.
class Watcher {
public:
    Watcher(DWORD dwUiThread, HWND hProbe, const Expected& expected)
        : m_dwUiThread(dwUiThread), m_hProbe(hProbe), m_expected(expected),
          m_thread([this] { Run(); }) {
        while (!m_bReady) ::Sleep(0);
    }
    ~Watcher() { Join(); }
    Watcher(const Watcher&) = delete;
    Watcher& operator=(const Watcher&) = delete;

    // Called by the UI thread right before the pop-up call and right after it returned.
    void Start() {
        m_t0 = Now();
        m_bGo = true;
    }
    void CallReturned() { m_bReturned = true; }
    RoundFigures Join() {
        if (m_thread.joinable()) m_thread.join();
        return m_figures;
    }

private:
    static const DWORD kTimeoutMs = 120000;

    static LRESULT Send(HWND h, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
        DWORD_PTR result = 0;
        if (!::SendMessageTimeoutA(h, msg, wParam, lParam, SMTO_NORMAL, kTimeoutMs, &result))
            return -2;
        return static_cast<LRESULT>(result);
    }

    struct Search {
        HWND hDialog = nullptr;
        std::vector<HWND> others;
    };
    static BOOL CALLBACK OnWindow(HWND h, LPARAM lParam) {
        auto* s = reinterpret_cast<Search*>(lParam);
        char cls[16] = {};
        ::GetClassNameA(h, cls, sizeof cls);
        // A dialog still being made has no controls yet, and shows only once it has them all.
        if (std::string(cls) != "#32770" || !::IsWindowVisible(h)) return TRUE;
        if (::GetDlgItem(h, IDC_FOLDERS) && ::GetDlgItem(h, IDC_PATCHES))
            s->hDialog = h;
        else
            s->others.push_back(h);
        return TRUE;
    }
    Search Find() const {
        Search s;
        ::EnumThreadWindows(m_dwUiThread, &Watcher::OnWindow, reinterpret_cast<LPARAM>(&s));
        return s;
    }

    void Run() {
        // This thread's first window calls, made before the UI thread loads the dialog's DLLs.
        char cls[16];
        ::GetClassNameA(m_hProbe, cls, sizeof cls);
        ::IsWindowVisible(m_hProbe);
        m_bReady = true;
        while (!m_bGo) ::Sleep(0);
        HWND hDialog = WaitForFilledDialog();
        if (hDialog) Select(hDialog);
        CloseEverything(hDialog);
    }

    HWND WaitForFilledDialog() {
        LRESULT nFolders = -1, nPatches = -1;
        const double deadline = m_t0 + kTimeoutMs / 1000.0;
        while (Now() < deadline) {
            Search s = Find();
            if (s.hDialog) {
                nFolders = Send(::GetDlgItem(s.hDialog, IDC_FOLDERS), CB_GETCOUNT);
                nPatches = Send(::GetDlgItem(s.hDialog, IDC_PATCHES), LB_GETCOUNT);
                if (nFolders == static_cast<LRESULT>(m_expected.folders) &&
                    nPatches == static_cast<LRESULT>(m_expected.basePatches)) {
                    m_figures.open = Now() - m_t0;
                    return s.hDialog;
                }
            } else if (!s.others.empty()) {
                WCHAR caption[128] = {};
                ::InternalGetWindowText(s.others[0], caption, 128);
                char text[128] = {};
                ::WideCharToMultiByte(CP_ACP, 0, caption, -1, text, sizeof text, nullptr, nullptr);
                m_figures.error = Format("a window \"%s\" came up in place of the patch dialog", text);
                return nullptr;
            } else if (m_bReturned) {
                m_figures.error = "the pop-up call returned without showing the patch dialog";
                return nullptr;
            }
            ::Sleep(1);
        }
        m_figures.error = Format("the dialog did not show %u folders and %u patches (last seen %ld, %ld)",
                                 unsigned(m_expected.folders), unsigned(m_expected.basePatches),
                                 long(nFolders), long(nPatches));
        return nullptr;
    }

    void Select(HWND hDialog) {
        HWND hCombo = ::GetDlgItem(hDialog, IDC_FOLDERS);
        HWND hList = ::GetDlgItem(hDialog, IDC_PATCHES);
        const WPARAM selChange = MAKEWPARAM(IDC_FOLDERS, CBN_SELCHANGE);
        for (int i = 0; i < kNumBig; ++i) {
            const LRESULT index = Send(hCombo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(kBig[i].rel));
            if (index < 0) {
                m_figures.error = Format("the combo box does not list %s", kBig[i].rel);
                return;
            }
            // Start each time from the base's short list, so that every switch empties the same.
            Send(hCombo, CB_SETCURSEL, 0);
            Send(hDialog, WM_COMMAND, selChange, LPARAM(hCombo));
            const double t0 = Now();
            Send(hCombo, CB_SETCURSEL, WPARAM(index));
            Send(hDialog, WM_COMMAND, selChange, LPARAM(hCombo));
            const LRESULT n = Send(hList, LB_GETCOUNT);
            m_figures.select[i] = Now() - t0;
            if (n != static_cast<LRESULT>(m_expected.big[i])) {
                m_figures.error = Format("%s listed %ld patches, not %u", kBig[i].rel, long(n),
                                         unsigned(m_expected.big[i]));
                return;
            }
        }
    }

    void CloseEverything(HWND hDialog) {
        if (hDialog) Send(hDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                          LPARAM(::GetDlgItem(hDialog, IDCANCEL)));
        const double deadline = Now() + 30;
        while (!m_bReturned) {
            if (Now() > deadline) {
                printf("the pop-up call did not return after the dialog was cancelled\n");
                fflush(stdout);
                ::ExitProcess(3);
            }
            // Whatever else the UI thread shows (a picker, a message box) is answered too.
            Search s = Find();
            if (s.hDialog) ::PostMessageA(s.hDialog, WM_COMMAND, IDCANCEL, 0);
            for (HWND h : s.others) ::PostMessageA(h, WM_COMMAND, IDCANCEL, 0);
            ::Sleep(20);
        }
    }

    const DWORD m_dwUiThread;
    const HWND m_hProbe;
    const Expected m_expected;
    std::atomic<bool> m_bReady{false}, m_bGo{false}, m_bReturned{false};
    double m_t0 = 0;
    RoundFigures m_figures;
    std::thread m_thread;
};

struct WindowDestroyer {
    void operator()(HWND h) const {
        if (h) ::DestroyWindow(h);
    }
};

size_t CountPatches(const std::string& folder) {
    CDirScanner s;
    s.ScanFolders(folder.c_str(), FALSE);
    s.ScanFiles(kPattern, TRUE, FALSE);
    return s.m_arrEntries.size();
}

std::string Ratio(double figure, double limit) {
    const double r = limit > 0 ? figure / limit : 0;
    return Format("ratio %5.2fx -> %s", r, r <= kGoal ? "met" : "NOT met");
}

}  // namespace

int main() {
    char exe[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::string build(exe);
    for (int i = 0; i < 3; ++i) build = build.substr(0, build.find_last_of("\\/"));  // bench, cross
    const std::string dll = build + "\\cross\\vortane.dll";
    const std::string dataDir = build + "\\benchdata";

    bool bMade = false;
    double tMake = 0;
    const std::string base = Collection(dataDir, &bMade, &tMake);
    if (base.empty()) {
        printf("could not make the patch collection under %s\n", dataDir.c_str());
        return 1;
    }
    const std::string output = dataDir + "\\out";
    ::CreateDirectoryA(output.c_str(), nullptr);

    // What the dialog must show, from the scanner itself (the system's wildcard rules decide
    // what matches, short names included).
    Expected expected;
    {
        CDirScanner s;
        s.ScanFolders(base.c_str(), TRUE);
        expected.folders = s.m_arrFolders.size();
    }
    expected.basePatches = CountPatches(base);
    for (int i = 0; i < kNumBig; ++i) expected.big[i] = CountPatches(base + kBig[i].rel);
    printf("collection: %u folders below the base, %d files%s; \"%s\" matches %u in the base",
           unsigned(expected.folders - 1), kFiles,
           bMade ? Format(" (made in %.1f s)", tMake).c_str() : " (cached)", kPattern,
           unsigned(expected.basePatches));
    for (int i = 0; i < kNumBig; ++i) printf(", %u in %s", unsigned(expected.big[i]), kBig[i].rel);
    printf("\n  %s\n", base.c_str());
    bool bLayout = expected.folders == size_t(kFolders) + 1;
    for (int i = 0; i < kNumBig; ++i) bLayout = bLayout && expected.big[i] == size_t(kBig[i].patches);
    if (!bLayout) {
        printf("the collection does not have the expected layout; remove %s and run again\n",
               dataDir.c_str());
        return 2;
    }

    ScopedModule module(::LoadLibraryA(dll.c_str()));
    if (!module) {
        printf("cannot load %s (error %lu)\n", dll.c_str(), ::GetLastError());
        return 1;
    }
    auto init = reinterpret_cast<InitPluginProc>(
        reinterpret_cast<void*>(::GetProcAddress(module.Get(), "initPlugin")));
    auto click = reinterpret_cast<ClickProc>(
        reinterpret_cast<void*>(::GetProcAddress(module.Get(), "onPopupMenuHaveClick")));
    if (!init || !click) {
        printf("%s lacks initPlugin or onPopupMenuHaveClick\n", dll.c_str());
        return 1;
    }
    init(&FetchNothing, &LaunchNothing, 0, 0);

    SettingsForRun settings(base, output);
    if (!settings.Ok()) {
        printf("cannot store the settings\n");
        return 1;
    }

    // A window of the UI thread before the watcher's first window call.
    std::unique_ptr<HWND__, WindowDestroyer> probe(
        ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr));
    const HostRomInfo info = {0, 1, 0, "Bench ROM", kRomNumber};

    std::vector<double> walk, open, limit[kNumBig], select[kNumBig];
    {
        CDirScanner warm;  // the first walk fills the caches for both
        warm.ScanFolders(base.c_str(), TRUE);
    }
    for (int r = 0; r < kRounds; ++r) {
        {
            const double t0 = Now();
            CDirScanner s;
            s.ScanFolders(base.c_str(), TRUE);
            walk.push_back(Now() - t0);
        }
        for (int i = 0; i < kNumBig; ++i) {
            const double t0 = Now();
            CDirScanner s;
            s.ScanFolders((base + kBig[i].rel).c_str(), FALSE);
            s.ScanFiles(kPattern, TRUE, FALSE);
            limit[i].push_back(Now() - t0);
        }

        Watcher watcher(::GetCurrentThreadId(), probe.get(), expected);
        watcher.Start();
        click(0, &info);
        watcher.CallReturned();
        const RoundFigures f = watcher.Join();
        if (!f.error.empty()) {
            printf("round %d: %s\n", r + 1, f.error.c_str());
            return 2;
        }
        open.push_back(f.open);
        for (int i = 0; i < kNumBig; ++i) select[i].push_back(f.select[i]);
    }

    const double ms = 1e3;
    printf("median of %d rounds, warm cache; goal: within %.1fx of the walk\n", kRounds, kGoal);
    const double tWalk = Median(walk), tOpen = Median(open);
    printf("open: pop-up call until shown with %u folders and %u patches  %8.1f ms\n"
           "      limit ScanFolders(base, TRUE)                            %8.1f ms   %s\n",
           unsigned(expected.folders), unsigned(expected.basePatches), tOpen * ms, tWalk * ms,
           Ratio(tOpen, tWalk).c_str());
    double tSel[kNumBig], tLim[kNumBig];
    for (int i = 0; i < kNumBig; ++i) {
        tSel[i] = Median(select[i]);
        tLim[i] = Median(limit[i]);
        printf("select %-24s %5d patches %8.1f ms  %6.1f us/patch\n"
               "      limit ScanFolders + ScanFiles      %8.1f ms  %6.1f us/patch   %s\n",
               kBig[i].rel, kBig[i].patches, tSel[i] * ms, tSel[i] * 1e6 / kBig[i].patches,
               tLim[i] * ms, tLim[i] * 1e6 / kBig[i].patches, Ratio(tSel[i], tLim[i]).c_str());
    }
    // Twice the patches should take about twice the time; much more means the fill is not linear.
    for (int i = 1; i < kNumBig; ++i)
        printf("growth %d -> %d patches: selection x%.2f, limit x%.2f\n", kBig[i - 1].patches,
               kBig[i].patches, tSel[i] / tSel[i - 1], tLim[i] / tLim[i - 1]);
    return 0;
}
