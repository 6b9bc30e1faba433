#pragma once
// The viewer program's command line. Window-free, so that its cases run as plain tables.
//
//   vortview [--select START END] [--find TEXT | --goto PLACE] [--wrap] [--encoding NAME]
//            [--context-menu] [--exit-after MS] [--size WIDTH HEIGHT] [--] [FILE]
//
// START and END are file offsets (END excluded, -1 = to the end of the file). TEXT is in the
// ANSI code page; PLACE is read by the control as its go-to box reads it. NAME is one of
// ansi, 437, 932, utf8, utf16 (any case).

#include <climits>
#include <string>

struct ViewerOptions {
    // --encoding's names; the program turns them into the control's display types.
    enum class Encoding { Detected, Ansi, Dos437, ShiftJis, Utf8, Utf16Le };

    std::string strFile;  // empty: an empty viewer that waits for a dropped file
    bool bSelect = false;
    long long nSelStart = 0;
    long long nSelEnd = 0;
    bool bFind = false;
    std::string strFind;
    bool bGoTo = false;
    std::string strGoTo;
    bool bWrap = false;  // word wrap for this run; the remembered choice is left as it is
    Encoding encoding = Encoding::Detected;
    bool bContextMenu = false;
    int nExitAfterMs = -1;  // -1: stays until closed
    int nWidth = 0;         // 0: the system's default frame size
    int nHeight = 0;
    bool bHelp = false;

    static const char* Usage() {
        return "usage: vortview [--select START END] [--find TEXT | --goto PLACE] [--wrap] [--encoding NAME]\n"
               "                [--context-menu] [--exit-after MS] [--size WIDTH HEIGHT] [--] [FILE]\n"
               "  --select START END  select file offsets START up to END (END -1: to the end)\n"
               "  --find TEXT         open the find box on TEXT and find it from the top, match case off;\n"
               "                      prints \"found at OFFSET, LENGTH bytes\" or why not\n"
               "  --goto PLACE        go to an offset (4096, 0x1000), a share (50%) or a line (L120);\n"
               "                      prints \"at OFFSET\" or why not\n"
               "  --wrap              word wrap on for this run (the remembered choice stays)\n"
               "  --encoding NAME     show the file in ansi, 437, 932, utf8 or utf16 instead of the\n"
               "                      encoding detected\n"
               "  --context-menu      open the viewer's context menu once the window is shown\n"
               "  --exit-after MS     close the window MS milliseconds after it is shown\n"
               "  --size W H          frame size in pixels\n"
               "exit code: 0 shown, 1 bad command line, 2 the file or the selection could not be shown,\n"
               "           3 the window could not be made, 4 the find or go-to found nothing or was no place\n";
    }

    // Decimal digits only, no sign, no blanks; FALSE on anything else or past nMax.
    static bool ParseNumber(const char* psz, long long nMax, long long* pn) {
        if (!psz || !*psz) return false;
        long long n = 0;
        for (const char* p = psz; *p; ++p) {
            if (*p < '0' || *p > '9') return false;
            const int d = *p - '0';
            if (n > (nMax - d) / 10) return false;
            n = n * 10 + d;
        }
        *pn = n;
        return true;
    }

    // --encoding's NAME in any case; FALSE for no such name.
    static bool ParseEncoding(const std::string& strName, Encoding* pOut) {
        std::string s;
        for (char c : strName) s += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        const struct {
            const char* pszName;
            Encoding encoding;
        } kNames[] = {{"ansi", Encoding::Ansi}, {"437", Encoding::Dos437}, {"932", Encoding::ShiftJis},
                      {"utf8", Encoding::Utf8}, {"utf16", Encoding::Utf16Le}};
        for (const auto& n : kNames)
            if (s == n.pszName) {
                *pOut = n.encoding;
                return true;
            }
        return false;
    }

    // FALSE with a message for the user when the command line cannot be used.
    static bool Parse(int argc, const char* const* argv, ViewerOptions* pOut, std::string* pError) {
        ViewerOptions o;
        bool bOptionsDone = false;
        auto fail = [pError](const std::string& s) {
            *pError = s;
            return false;
        };
        for (int i = 1; i < argc; ++i) {
            const std::string arg = argv[i] ? argv[i] : "";
            const int nLeft = argc - 1 - i;
            if (!bOptionsDone && arg == "--") {
                bOptionsDone = true;
            } else if (!bOptionsDone && (arg == "--help" || arg == "-h" || arg == "/?")) {
                o.bHelp = true;
            } else if (!bOptionsDone && arg == "--select") {
                if (nLeft < 2) return fail("--select needs START and END");
                if (!ParseNumber(argv[i + 1], LLONG_MAX, &o.nSelStart))
                    return fail(std::string("--select: bad START \"") + argv[i + 1] + "\"");
                if (std::string(argv[i + 2]) == "-1")
                    o.nSelEnd = -1;
                else if (!ParseNumber(argv[i + 2], LLONG_MAX, &o.nSelEnd))
                    return fail(std::string("--select: bad END \"") + argv[i + 2] + "\"");
                if (o.nSelEnd != -1 && o.nSelEnd <= o.nSelStart)
                    return fail("--select: END must lie after START");
                o.bSelect = true;
                i += 2;
            } else if (!bOptionsDone && (arg == "--find" || arg == "--goto")) {
                const bool bFind = arg == "--find";
                if (nLeft < 1 || !*argv[i + 1])
                    return fail(bFind ? "--find needs a text" : "--goto needs a place");
                if (o.bFind || o.bGoTo) return fail("one --find or --goto at a time");
                (bFind ? o.bFind : o.bGoTo) = true;
                (bFind ? o.strFind : o.strGoTo) = argv[i + 1];
                i += 1;
            } else if (!bOptionsDone && arg == "--wrap") {
                o.bWrap = true;
            } else if (!bOptionsDone && arg == "--context-menu") {
                o.bContextMenu = true;
            } else if (!bOptionsDone && arg == "--encoding") {
                if (nLeft < 1 || !ParseEncoding(argv[i + 1], &o.encoding))
                    return fail("--encoding needs one of ansi, 437, 932, utf8, utf16");
                i += 1;
            } else if (!bOptionsDone && arg == "--exit-after") {
                long long n = 0;
                if (nLeft < 1 || !ParseNumber(argv[i + 1], INT_MAX, &n))
                    return fail("--exit-after needs a number of milliseconds");
                o.nExitAfterMs = static_cast<int>(n);
                i += 1;
            } else if (!bOptionsDone && arg == "--size") {
                long long w = 0, h = 0;
                if (nLeft < 2 || !ParseNumber(argv[i + 1], 32767, &w) || !ParseNumber(argv[i + 2], 32767, &h) ||
                    w == 0 || h == 0)
                    return fail("--size needs a width and a height in pixels (1 to 32767)");
                o.nWidth = static_cast<int>(w);
                o.nHeight = static_cast<int>(h);
                i += 2;
            } else if (!bOptionsDone && arg.size() > 1 && arg[0] == '-') {
                return fail("unknown option \"" + arg + "\"");
            } else {
                if (!o.strFile.empty()) return fail("only one file can be shown");
                if (arg.empty()) return fail("empty file name");
                o.strFile = arg;
            }
        }
        if (o.strFile.empty() && (o.bSelect || o.bFind || o.bGoTo || o.encoding != Encoding::Detected))
            return fail(o.bSelect ? "--select needs a file"
                        : o.bFind ? "--find needs a file"
                        : o.bGoTo ? "--goto needs a file"
                                  : "--encoding needs a file");
        *pOut = o;
        return true;
    }
};
