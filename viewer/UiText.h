#pragma once
// The texts that the viewer control and the viewer program show, in English and in French,
// in one table. The patch dialog's texts and the control's clipboard prompt are fixed by the
// product's documents and are not here. Texts with blanks to fill say %1, %2 and spell a
// percent sign %% (they go through UiFormat); the others are shown as they are.
// Window-free: no system header.

#include <initializer_list>
#include <string>

enum class UiLanguage { English, French };

enum class UiTextId {
    // The find box, and the progress box's caption.
    FindCaption,
    FindWhat,
    FindMatchCase,
    FindHexBytes,
    FindDirection,
    FindUp,
    FindDown,
    FindNext,
    // Buttons shared by the boxes.
    ButtonOk,
    ButtonCancel,
    // The go-to box: its label says what the mode takes.
    GoToCaption,
    GoToLabelBinary,
    GoToLabelText,
    GoToNoPlace,  // %1: what was typed
    // The progress box: "%1: %2%", %1 one of the two below, %2 the share walked.
    ProgressLine,
    ProgressSearching,
    ProgressCountingLines,
    // The control's boxes.
    FindNotFound,     // %1: the text looked for
    FindNoSuchLine,   // %1: the line asked for
    FindBadHex,       // %1: what was typed
    FindReadStopped,
    SaveOverShownFile,
    // The viewer program: its menus (a tab before the key shown), title and open dialog.
    MenuFile,
    MenuOpen,
    MenuReload,
    MenuExit,
    MenuSearch,
    MenuFind,
    MenuFindNext,
    MenuFindPrevious,
    MenuGoTo,
    MenuView,  // the view's commands (ViewCommands) as the viewer program's menu
    TitleNotShown,  // after the file's name when it cannot be shown
    OpenFilterAllFiles,
    // The control's context menu.
    ContextCopy,
    ContextSelectAll,
    ContextFind,
    ContextFindNext,
    ContextGoTo,
    ContextWordWrap,
    ContextEncoding,
    ContextAutomatic,
    ContextAnsi,
    ContextDos437,
    ContextShiftJis,
    ContextUtf8,
    ContextUtf16Le,
    Count
};

// The text in that language; never null. An id past the table gives an empty text.
const wchar_t* UiTextIn(UiLanguage language, UiTextId id) noexcept;

// The language of the texts for a user interface language (a LANGID): French for any
// French, English for every other.
UiLanguage UiLanguageFor(unsigned short langId) noexcept;

// The pattern with %1 .. %9 replaced by the arguments (one that is not given: left empty)
// and %% by a single %; an argument's own % signs are kept as they are.
std::wstring UiFormat(const wchar_t* pszPattern, std::initializer_list<std::wstring> args);
