#pragma once
// The view's commands as a menu offers them: the control's context menu, and the entries a
// program's View menu takes from the same list. The ids are the control's WM_COMMAND ids; a
// program passes them on to the control.

#include <windows.h>

enum : UINT {
    ID_VIEW_COPY = 0x7F01,
    ID_VIEW_SELECT_ALL,
    ID_VIEW_FIND,
    ID_VIEW_FIND_NEXT,
    ID_VIEW_GO_TO,
    ID_VIEW_WORD_WRAP,
    ID_VIEW_ENCODING_AUTOMATIC,
    ID_VIEW_ENCODING_ANSI,
    ID_VIEW_ENCODING_DOS437,
    ID_VIEW_ENCODING_SHIFT_JIS,
    ID_VIEW_ENCODING_UTF8,
    ID_VIEW_ENCODING_UTF16LE,
    ID_VIEW_LAST = ID_VIEW_ENCODING_UTF16LE
};

// What the entries show: greyed, checked, the encoding chosen.
struct ViewMenuState {
    bool bFile;        // a file is shown
    bool bSelection;   // some bytes are selected
    bool bText;        // a text mode: wrap and go-to lines apply
    bool bWrap;
    short nEncoding;   // the display type chosen, 0 for automatic
};

class ViewCommands {
public:
    static bool IsViewCommand(UINT nId) noexcept { return nId >= ID_VIEW_COPY && nId <= ID_VIEW_LAST; }
    // Appends the entries, the encodings in a submenu of their own. FALSE when a menu could
    // not be made; what was appended stays.
    static BOOL Append(HMENU hMenu, const ViewMenuState& state);
    // The display type an encoding command chooses (0: automatic); -1 for any other command.
    static short EncodingOf(UINT nId) noexcept;
    // Whether the entry of a command is offered (not greyed) in that state.
    static bool IsEnabled(UINT nId, const ViewMenuState& state) noexcept;
};
