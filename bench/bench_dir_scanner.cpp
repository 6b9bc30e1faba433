// Directory scanner figures: ScanFolders then ScanFiles over a generated tree of 2,000
// folders and 50,000 files, next to a plain FindFirstFileA/FindNextFileA walk making the
// same searches in the same run (the limit: the system's own cost).
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "fileaccess/CDirScanner.h"

namespace {

using bench::Now;

const int kTopFolders = 40;
const int kSubFolders = 49;      // under each top folder: 40 + 40 * 49 = 2,000 folders
const int kFilesPerFolder = 25;  // 50,000 files
const int kMatchEvery = 160;     // one name in 160 carries the number: a few hundred matches
const char kPattern[] = "*42*.ips";
const int kRounds = 5;

// Digit-free names, so that only the chosen files match the pattern.
std::string Letters(int n) {
    std::string s(5, 'a');
    for (int i = 4; i >= 0; --i, n /= 26) s[i] = char('a' + n % 26);
    return s;
}

bool MakeTree(const std::string& root, int* pMatching) {
    if (!CreateDirectoryA(root.c_str(), nullptr)) return false;
    int nFile = 0;
    auto fill = [&](const std::string& folder) {
        for (int i = 0; i < kFilesPerFolder; ++i, ++nFile) {
            const bool match = nFile % kMatchEvery == 0;
            std::string name = "patch_" + std::string(match ? "42_" : "") + Letters(nFile) +
                               (nFile % 5 == 4 ? ".txt" : ".ips");
            HANDLE h = CreateFileA((folder + "\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                   CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h == INVALID_HANDLE_VALUE) return false;
            CloseHandle(h);
            if (match && nFile % 5 != 4) ++*pMatching;
        }
        return true;
    };
    for (int t = 0; t < kTopFolders; ++t) {
        const std::string top = root + "\\dir_" + Letters(t);
        if (!CreateDirectoryA(top.c_str(), nullptr) || !fill(top)) return false;
        for (int s = 0; s < kSubFolders; ++s) {
            const std::string sub = top + "\\sub_" + Letters(s);
            if (!CreateDirectoryA(sub.c_str(), nullptr) || !fill(sub)) return false;
        }
    }
    return true;
}


struct Counts {
    long folders = 0;   // folders searched, the root included
    long entries = 0;   // entries the searches returned, "." and ".." aside
    long matches = 0;
};

bool IsDot(const char* n) { return n[0] == '.' && (!n[1] || (n[1] == '.' && !n[2])); }

// The same searches as the scanner, in fixed buffers: every folder's "\*.*", children first,
// then the pattern in each folder.
void PlainCollect(const char* folder, std::vector<std::string>& folders, Counts& c) {
    char search[MAX_PATH + 8];
    snprintf(search, sizeof search, "%s\\*.*", folder);
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA(search, &fd);
    if (h == INVALID_HANDLE_VALUE) return;
    do {
        if (IsDot(fd.cFileName)) continue;
        ++c.entries;
        if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        char sub[MAX_PATH + 8];
        snprintf(sub, sizeof sub, "%s\\%s", folder, fd.cFileName);
        PlainCollect(sub, folders, c);
        folders.push_back(sub);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
}

Counts PlainWalk(const std::string& root) {
    Counts c;
    std::vector<std::string> folders;
    folders.reserve(kTopFolders * (kSubFolders + 1) + 1);
    PlainCollect(root.c_str(), folders, c);
    folders.push_back(root);
    for (const std::string& folder : folders) {
        char search[MAX_PATH + 16];
        snprintf(search, sizeof search, "%s\\%s", folder.c_str(), kPattern);
        WIN32_FIND_DATAA fd;
        HANDLE h = FindFirstFileA(search, &fd);
        ++c.folders;
        if (h == INVALID_HANDLE_VALUE) continue;
        do {
            if (IsDot(fd.cFileName)) continue;
            ++c.entries;
            if (!(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++c.matches;
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    return c;
}

struct ScanTimes {
    double folders = 0, files = 0;
    size_t nFolders = 0, nEntries = 0;
};

ScanTimes Scan(const std::string& root) {
    ScanTimes t;
    CDirScanner scanner;
    double t0 = Now();
    scanner.ScanFolders(root.c_str(), TRUE);
    double t1 = Now();
    scanner.ScanFiles(kPattern, TRUE, FALSE);
    double t2 = Now();
    t.folders = t1 - t0;
    t.files = t2 - t1;
    t.nFolders = scanner.m_arrFolders.size();
    t.nEntries = scanner.m_arrEntries.size();
    return t;
}

}  // namespace

int main() {
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    const std::string root = std::string(tmp) + "vortane-bench-scan-" + std::to_string(GetCurrentProcessId());

    int matching = 0;
    double t0 = Now();
    if (!MakeTree(root, &matching)) {
        printf("could not make the tree under %s\n", root.c_str());
        bench::RemoveTree(root);
        return 1;
    }
    printf("tree: %d folders below the root, %d files, %d named to match \"%s\" (made in %.1f s)\n",
           kTopFolders * (kSubFolders + 1), kTopFolders * (kSubFolders + 1) * kFilesPerFolder,
           matching, kPattern, Now() - t0);

    PlainWalk(root);  // warm the caches for both
    double bestPlain = 1e9, bestScan = 1e9, bestFolders = 1e9, bestFiles = 1e9;
    Counts c;
    ScanTimes s;
    for (int r = 0; r < kRounds; ++r) {
        // Alternate the order so that neither always runs second.
        for (int k = 0; k < 2; ++k) {
            if ((r + k) % 2 == 0) {
                double a = Now();
                c = PlainWalk(root);
                bestPlain = std::min(bestPlain, Now() - a);
            } else {
                s = Scan(root);
                bestScan = std::min(bestScan, s.folders + s.files);
                bestFolders = std::min(bestFolders, s.folders);
                bestFiles = std::min(bestFiles, s.files);
            }
        }
    }
    bench::RemoveTree(root);

    const double us = 1e6;
    printf("best of %d rounds; %ld folders searched, %ld entries returned by the searches\n",
           kRounds, c.folders, c.entries);
    printf("plain FindFirstFileA/FindNextFileA walk (limit): %8.1f ms  %7.2f us/folder  %6.3f us/entry\n",
           bestPlain * 1e3, bestPlain * us / c.folders, bestPlain * us / c.entries);
    printf("CDirScanner ScanFolders + ScanFiles:             %8.1f ms  %7.2f us/folder  %6.3f us/entry\n",
           bestScan * 1e3, bestScan * us / c.folders, bestScan * us / c.entries);
    printf("  ScanFolders alone %.1f ms, ScanFiles alone %.1f ms\n", bestFolders * 1e3, bestFiles * 1e3);
    printf("scanner found %u folders and %u entries; the plain walk %ld folders and %ld matches\n",
           static_cast<unsigned>(s.nFolders), static_cast<unsigned>(s.nEntries), c.folders, c.matches);
    const double ratio = bestScan / bestPlain;
    printf("ratio %.2fx (goal: within 1.30x) -> %s\n", ratio, ratio <= 1.3 ? "met" : "NOT met");
    return s.nFolders == static_cast<size_t>(c.folders) && s.nEntries == static_cast<size_t>(c.matches) ? 0 : 2;
}
