#pragma once
// What the find, go-to and progress boxes ask of the view they search: the control
// implements it, so that the boxes know nothing else of it.

#include <windows.h>

#include "framework/CString.h"
#include "viewer/FindQuery.h"

class IFindTarget {
public:
    // The view's window (NULL while it has none): the boxes are placed over it and owned by
    // its top-level window.
    virtual HWND FindTargetWindow() const = 0;
    // FALSE when nothing can be searched or a search is running.
    virtual BOOL StartFind(const FindQuery& query) = 0;
    // FALSE when the text is no place in the file shown.
    virtual BOOL StartGoTo(const CString& strPlace) = 0;
    virtual void StopSearch() = 0;
    virtual BOOL IsSearching() const = 0;
    // The last query, which F3 finds again; the find box shows it and stores its own.
    virtual const FindQuery& LastFind() const = 0;
    virtual void SetLastFind(const FindQuery& query) = 0;
    virtual void FindAgain(bool bForward) = 0;
    // What the file shown allows: hex bytes in a find, lines in a go-to.
    virtual bool TakesHexNeedle() const = 0;
    virtual bool CountsLines() const = 0;

protected:
    ~IFindTarget() = default;
};
