#pragma once
// Message maps as data: each class has a static table of (message, code, id, handler)
// chained to its base class's table. CWnd's window procedure walks the chain.

#include <windows.h>

#include "framework/CObject.h"

class CCmdTarget;
typedef void (CCmdTarget::*AFX_PMSG)();

// How a handler is called; the entry's pointer is cast back to this signature.
enum AfxSig : UINT {
    AfxSig_end = 0,
    AfxSig_vv,           // void (void): commands and control notifications
    AfxSig_vNMHDR_pl,    // void (NMHDR*, LRESULT*): WM_NOTIFY
    // Window messages (framework/WindowMessageMap.h).
    AfxSig_is,           // int (LPCREATESTRUCTA)
    AfxSig_vHDROP,       // void (HDROP)
    AfxSig_bD,           // BOOL (CDC*)
    AfxSig_vwii,         // void (UINT, int, int)
    AfxSig_vwR,          // void (UINT, LPRECT)
    AfxSig_vwwW,         // void (UINT, UINT, CWnd*)
    AfxSig_bwsp,         // BOOL (UINT, short, CPoint)
    AfxSig_vwp,          // void (UINT, CPoint)
    AfxSig_bWww,         // BOOL (CWnd*, UINT, UINT)
    AfxSig_wv,           // UINT ()
    AfxSig_vwww,         // void (UINT, UINT, UINT)
    AfxSig_vw,           // void (UINT_PTR)
    AfxSig_vWp,          // void (CWnd*, CPoint)
    AfxSig_vMwb,         // void (HMENU, UINT, BOOL)
    AfxSig_vID,          // void (UINT): a command of a range, its id told
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;
    UINT nID;
    UINT nLastID;
    UINT nSig;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define DECLARE_MESSAGE_MAP()                                  \
protected:                                                     \
    static const AFX_MSGMAP* GetThisMessageMap();       \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                    \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                      \
        typedef theClass ThisClass;                                               \
        typedef baseClass TheBaseClass;                                           \
        (void)sizeof(ThisClass);                                                  \
        static const AFX_MSGMAP_ENTRY entries[] = {

#define END_MESSAGE_MAP()                                                     \
            {0, 0, 0, 0, AfxSig_end, nullptr}};                               \
        static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, entries}; \
        return &map;                                                          \
    }

#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND, 0, (UINT)(id), (UINT)(id), AfxSig_vv, static_cast<AFX_PMSG>(&ThisClass::memberFxn)},
// One handler for the commands id .. idLast; it is told which one came.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                   \
    {WM_COMMAND, 0, (UINT)(id), (UINT)(idLast), AfxSig_vID,                       \
     reinterpret_cast<AFX_PMSG>(static_cast<void (CCmdTarget::*)(UINT)>(          \
         static_cast<void (ThisClass::*)(UINT)>(&ThisClass::memberFxn)))},
#define ON_CONTROL(code, id, memberFxn) \
    {WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(id), AfxSig_vv, static_cast<AFX_PMSG>(&ThisClass::memberFxn)},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_NOTIFY(code, id, memberFxn)                                              \
    {WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id), AfxSig_vNMHDR_pl,             \
     reinterpret_cast<AFX_PMSG>(static_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>( \
         static_cast<void (ThisClass::*)(NMHDR*, LRESULT*)>(&ThisClass::memberFxn)))},

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // The first entry of the class chain that handles (message, code, id), or NULL.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMessage,
                                                    UINT nCode, UINT nID) noexcept;
    // WM_COMMAND: calls the handler for (code, id) if the map has one.
    BOOL OnCmdMsg(UINT nID, UINT nCode);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

private:
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
};
