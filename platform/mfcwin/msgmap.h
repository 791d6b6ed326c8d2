#pragma once
// Message maps. Each entry carries a small thunk, made by the ON_xxx macros
// inside the class's own map function, that cracks the message parameters and
// calls the handler with its documented signature. Maps chain to the base
// class's map, so handlers not found in a class are looked up in its bases.
#include <windows.h>
#include <commctrl.h>

class CCmdTarget;
class CCmdUI;
class CWnd;
class CDC;
class CMenu;
class CScrollBar;

// Reflected messages are offered to the child as WM_REFLECT_BASE + message.
#define WM_REFLECT_BASE 0xBC00
// Private message numbers for the grouped colour messages.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif

// Codes handed to OnCmdMsg besides control notification codes.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI (-1)

struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
};

// What a thunk sees of the message being dispatched.
struct AFX_MSGARGS {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT* pResult;
    UINT nID;      // command or control identifier
    void* pExtra;  // CCmdUI* for update handlers, NMHDR* for notifications
};

typedef BOOL (*AFX_PMSGTHUNK)(CCmdTarget* target, AFX_MSGARGS& args);

enum AfxEntryKind : UINT {
    AfxEntryEnd = 0,
    AfxEntryMessage,         // window message (nMessage)
    AfxEntryRegistered,      // window message held in a variable (pnMessage)
    AfxEntryCommand,         // WM_COMMAND with code nMessage, ids nID..nLastID
    AfxEntryUpdateUI,        // update request for ids nID..nLastID
    AfxEntryNotify,          // WM_NOTIFY with code nMessage, ids nID..nLastID
    AfxEntryReflectCommand,  // WM_COMMAND reflected to the sending control
    AfxEntryReflectNotify,   // WM_NOTIFY reflected to the sending control
    AfxEntryThreadMessage,   // thread message (no window)
};

struct AFX_MSGMAP_ENTRY {
    UINT nKind;
    UINT nMessage;
    UINT nID;
    UINT nLastID;
    const UINT* pnMessage;
    AFX_PMSGTHUNK pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#ifndef afx_msg
#define afx_msg
#endif

#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    static const AFX_MSGMAP* GetThisMessageMap();                                                                      \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                                                  \
    {                                                                                                                  \
        return GetThisMessageMap();                                                                                    \
    }                                                                                                                  \
    const AFX_MSGMAP* theClass::GetThisMessageMap()                                                                    \
    {                                                                                                                  \
        typedef theClass ThisClass;                                                                                    \
        static_assert(sizeof(ThisClass) > 0);                                                                          \
        typedef baseClass TheBaseClass;                                                                                \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                                              \
    {                                                                                                                  \
        AfxEntryEnd, 0, 0, 0, nullptr, nullptr                                                                         \
    }                                                                                                                  \
    }                                                                                                                  \
    ;                                                                                                                  \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};                      \
    return &messageMap;                                                                                                \
    }

// Building blocks: `p_` is the target as the map's class, `a_` the arguments.
#define AFX_ENTRY_(kind, msg, id, lastId, var, ...)                                                                    \
    {kind,                                                                                                             \
     static_cast<UINT>(msg),                                                                                           \
     static_cast<UINT>(id),                                                                                            \
     static_cast<UINT>(lastId),                                                                                        \
     var,                                                                                                              \
     [](CCmdTarget* t_, AFX_MSGARGS& a_) -> BOOL {                                                                     \
         ThisClass* p_ = static_cast<ThisClass*>(t_);                                                                  \
         (void)p_;                                                                                                     \
         (void)a_;                                                                                                     \
         __VA_ARGS__                                                                                                   \
     }},
#define AFX_MSG_(msg, ...) AFX_ENTRY_(AfxEntryMessage, msg, 0, 0, nullptr, __VA_ARGS__; return TRUE;)
#define AFX_RESULT_ *a_.pResult
#define AFX_PT_ CPoint(a_.lParam)
#define AFX_WND_(h) CWnd::FromHandle(reinterpret_cast<HWND>(h))

// ---- general entries
#define ON_MESSAGE(message, memberFxn) AFX_MSG_(message, AFX_RESULT_ = p_->memberFxn(a_.wParam, a_.lParam))
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                                             \
    AFX_ENTRY_(AfxEntryRegistered, 0, 0, 0, &nMessageVariable, AFX_RESULT_ = p_->memberFxn(a_.wParam, a_.lParam);      \
               return TRUE;)
#define ON_THREAD_MESSAGE(message, memberFxn)                                                                          \
    AFX_ENTRY_(AfxEntryThreadMessage, message, 0, 0, nullptr, p_->memberFxn(a_.wParam, a_.lParam); return TRUE;)
#define ON_COMMAND(id, memberFxn)                                                                                      \
    AFX_ENTRY_(AfxEntryCommand, CN_COMMAND, id, id, nullptr, p_->memberFxn(); return TRUE;)
#define ON_COMMAND_EX(id, memberFxn)                                                                                   \
    AFX_ENTRY_(AfxEntryCommand, CN_COMMAND, id, id, nullptr, return p_->memberFxn(a_.nID);)
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                                        \
    AFX_ENTRY_(AfxEntryCommand, CN_COMMAND, id, idLast, nullptr, p_->memberFxn(a_.nID); return TRUE;)
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                            \
    AFX_ENTRY_(AfxEntryUpdateUI, CN_UPDATE_COMMAND_UI, id, id, nullptr,                                                \
               p_->memberFxn(static_cast<CCmdUI*>(a_.pExtra));                                                         \
               return TRUE;)
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                                              \
    AFX_ENTRY_(AfxEntryUpdateUI, CN_UPDATE_COMMAND_UI, id, idLast, nullptr,                                            \
               p_->memberFxn(static_cast<CCmdUI*>(a_.pExtra));                                                         \
               return TRUE;)
#define ON_CONTROL(code, id, memberFxn)                                                                                \
    AFX_ENTRY_(AfxEntryCommand, code, id, id, nullptr, p_->memberFxn(); return TRUE;)
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn)                                                                  \
    AFX_ENTRY_(AfxEntryCommand, code, id, idLast, nullptr, p_->memberFxn(a_.nID); return TRUE;)
#define ON_NOTIFY(code, id, memberFxn)                                                                                 \
    AFX_ENTRY_(AfxEntryNotify, code, id, id, nullptr, p_->memberFxn(static_cast<NMHDR*>(a_.pExtra), a_.pResult);       \
               return TRUE;)
#define ON_NOTIFY_EX(code, id, memberFxn)                                                                              \
    AFX_ENTRY_(AfxEntryNotify, code, id, id, nullptr,                                                                  \
               return p_->memberFxn(a_.nID, static_cast<NMHDR*>(a_.pExtra), a_.pResult);)
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                                                   \
    AFX_ENTRY_(AfxEntryNotify, code, id, idLast, nullptr,                                                              \
               p_->memberFxn(a_.nID, static_cast<NMHDR*>(a_.pExtra), a_.pResult);                                      \
               return TRUE;)
#define ON_NOTIFY_EX_RANGE(code, id, idLast, memberFxn)                                                                \
    AFX_ENTRY_(AfxEntryNotify, code, id, idLast, nullptr,                                                              \
               return p_->memberFxn(a_.nID, static_cast<NMHDR*>(a_.pExtra), a_.pResult);)
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                                             \
    AFX_ENTRY_(AfxEntryReflectNotify, code, 0, 0, nullptr, p_->memberFxn(static_cast<NMHDR*>(a_.pExtra), a_.pResult);  \
               return TRUE;)
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                                                          \
    AFX_ENTRY_(AfxEntryReflectNotify, code, 0, 0, nullptr,                                                             \
               return p_->memberFxn(static_cast<NMHDR*>(a_.pExtra), a_.pResult);)
#define ON_CONTROL_REFLECT(code, memberFxn)                                                                            \
    AFX_ENTRY_(AfxEntryReflectCommand, code, 0, 0, nullptr, p_->memberFxn(); return TRUE;)
#define ON_CONTROL_REFLECT_EX(code, memberFxn)                                                                         \
    AFX_ENTRY_(AfxEntryReflectCommand, code, 0, 0, nullptr, return p_->memberFxn();)

// ---- control notifications
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

// ---- window messages, handler signatures as documented for the class library
#define ON_WM_CREATE() AFX_MSG_(WM_CREATE, AFX_RESULT_ = p_->OnCreate(reinterpret_cast<LPCREATESTRUCT>(a_.lParam)))
#define ON_WM_DESTROY() AFX_MSG_(WM_DESTROY, p_->OnDestroy())
#define ON_WM_NCDESTROY() AFX_MSG_(WM_NCDESTROY, p_->OnNcDestroy())
#define ON_WM_CLOSE() AFX_MSG_(WM_CLOSE, p_->OnClose())
#define ON_WM_PAINT() AFX_MSG_(WM_PAINT, p_->OnPaint())
#define ON_WM_NCPAINT() AFX_MSG_(WM_NCPAINT, p_->OnNcPaint())
#define ON_WM_TIMER() AFX_MSG_(WM_TIMER, p_->OnTimer(static_cast<UINT_PTR>(a_.wParam)))
#define ON_WM_SIZE()                                                                                                   \
    AFX_MSG_(WM_SIZE, p_->OnSize(static_cast<UINT>(a_.wParam), static_cast<short>(LOWORD(a_.lParam)),                  \
                                 static_cast<short>(HIWORD(a_.lParam))))
#define ON_WM_SIZING()                                                                                                 \
    AFX_MSG_(WM_SIZING, p_->OnSizing(static_cast<UINT>(a_.wParam), reinterpret_cast<LPRECT>(a_.lParam));               \
             AFX_RESULT_ = TRUE)
#define ON_WM_MOVE()                                                                                                   \
    AFX_MSG_(WM_MOVE, p_->OnMove(static_cast<short>(LOWORD(a_.lParam)), static_cast<short>(HIWORD(a_.lParam))))
#define ON_WM_MOVING()                                                                                                 \
    AFX_MSG_(WM_MOVING, p_->OnMoving(static_cast<UINT>(a_.wParam), reinterpret_cast<LPRECT>(a_.lParam));               \
             AFX_RESULT_ = TRUE)
#define AFX_MOUSE_(msg, fn) AFX_MSG_(msg, p_->fn(static_cast<UINT>(a_.wParam), AFX_PT_))
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MOUSE_(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE_(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MOUSE_(WM_MBUTTONUP, OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() AFX_MOUSE_(WM_MBUTTONDBLCLK, OnMButtonDblClk)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_MOUSEHOVER() AFX_MOUSE_(WM_MOUSEHOVER, OnMouseHover)
#define ON_WM_MOUSELEAVE() AFX_MSG_(WM_MOUSELEAVE, p_->OnMouseLeave())
#define ON_WM_MOUSEWHEEL()                                                                                             \
    AFX_MSG_(WM_MOUSEWHEEL,                                                                                            \
             AFX_RESULT_ = p_->OnMouseWheel(LOWORD(a_.wParam), static_cast<short>(HIWORD(a_.wParam)), AFX_PT_))
#define AFX_NCMOUSE_(msg, fn) AFX_MSG_(msg, p_->fn(static_cast<UINT>(a_.wParam), AFX_PT_))
#define ON_WM_NCLBUTTONDOWN() AFX_NCMOUSE_(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() AFX_NCMOUSE_(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() AFX_NCMOUSE_(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONUP() AFX_NCMOUSE_(WM_NCRBUTTONUP, OnNcRButtonUp)
#define ON_WM_NCMOUSEMOVE() AFX_NCMOUSE_(WM_NCMOUSEMOVE, OnNcMouseMove)
#define AFX_KEY_(msg, fn) AFX_MSG_(msg, p_->fn(static_cast<UINT>(a_.wParam), LOWORD(a_.lParam), HIWORD(a_.lParam)))
#define ON_WM_KEYDOWN() AFX_KEY_(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY_(WM_CHAR, OnChar)
#define ON_WM_SYSKEYDOWN() AFX_KEY_(WM_SYSKEYDOWN, OnSysKeyDown)
#define ON_WM_SYSKEYUP() AFX_KEY_(WM_SYSKEYUP, OnSysKeyUp)
#define ON_WM_SYSCHAR() AFX_KEY_(WM_SYSCHAR, OnSysChar)
#define ON_WM_ERASEBKGND()                                                                                             \
    AFX_MSG_(WM_ERASEBKGND, CTempDC dc_(reinterpret_cast<HDC>(a_.wParam)); AFX_RESULT_ = p_->OnEraseBkgnd(&dc_))
#define ON_WM_CTLCOLOR()                                                                                               \
    AFX_MSG_(WM_CTLCOLOR, CTempDC dc_(reinterpret_cast<HDC>(a_.wParam));                                               \
             AFX_RESULT_ = reinterpret_cast<LRESULT>(p_->OnCtlColor(&dc_, AFX_WND_(a_.lParam), a_.nID)))
#define ON_WM_CTLCOLOR_REFLECT()                                                                                       \
    AFX_MSG_(WM_REFLECT_BASE + WM_CTLCOLOR, CTempDC dc_(reinterpret_cast<HDC>(a_.wParam));                             \
             HBRUSH b_ = p_->CtlColor(&dc_, a_.nID); if (!b_) return FALSE;                                            \
             AFX_RESULT_ = reinterpret_cast<LRESULT>(b_))
#define ON_WM_HSCROLL()                                                                                                \
    AFX_MSG_(WM_HSCROLL, p_->OnHScroll(LOWORD(a_.wParam), static_cast<short>(HIWORD(a_.wParam)),                       \
                                       static_cast<CScrollBar*>(a_.lParam ? AFX_WND_(a_.lParam) : nullptr)))
#define ON_WM_VSCROLL()                                                                                                \
    AFX_MSG_(WM_VSCROLL, p_->OnVScroll(LOWORD(a_.wParam), static_cast<short>(HIWORD(a_.wParam)),                       \
                                       static_cast<CScrollBar*>(a_.lParam ? AFX_WND_(a_.lParam) : nullptr)))
#define ON_WM_HSCROLL_REFLECT()                                                                                        \
    AFX_MSG_(WM_REFLECT_BASE + WM_HSCROLL, p_->HScroll(LOWORD(a_.wParam), static_cast<short>(HIWORD(a_.wParam))))
#define ON_WM_VSCROLL_REFLECT()                                                                                        \
    AFX_MSG_(WM_REFLECT_BASE + WM_VSCROLL, p_->VScroll(LOWORD(a_.wParam), static_cast<short>(HIWORD(a_.wParam))))
#define ON_WM_NCHITTEST() AFX_MSG_(WM_NCHITTEST, AFX_RESULT_ = p_->OnNcHitTest(AFX_PT_))
#define ON_WM_SETCURSOR()                                                                                              \
    AFX_MSG_(WM_SETCURSOR, AFX_RESULT_ = p_->OnSetCursor(AFX_WND_(a_.wParam), LOWORD(a_.lParam), HIWORD(a_.lParam)))
#define ON_WM_DROPFILES() AFX_MSG_(WM_DROPFILES, p_->OnDropFiles(reinterpret_cast<HDROP>(a_.wParam)))
#define ON_WM_CONTEXTMENU() AFX_MSG_(WM_CONTEXTMENU, p_->OnContextMenu(AFX_WND_(a_.wParam), AFX_PT_))
#define ON_WM_GETMINMAXINFO() AFX_MSG_(WM_GETMINMAXINFO, p_->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(a_.lParam)))
#define ON_WM_SHOWWINDOW()                                                                                             \
    AFX_MSG_(WM_SHOWWINDOW, p_->OnShowWindow(static_cast<BOOL>(a_.wParam), static_cast<UINT>(a_.lParam)))
#define ON_WM_ACTIVATE()                                                                                               \
    AFX_MSG_(WM_ACTIVATE, p_->OnActivate(LOWORD(a_.wParam), AFX_WND_(a_.lParam), static_cast<BOOL>(HIWORD(a_.wParam))))
#define ON_WM_ACTIVATEAPP()                                                                                            \
    AFX_MSG_(WM_ACTIVATEAPP, p_->OnActivateApp(static_cast<BOOL>(a_.wParam), static_cast<DWORD>(a_.lParam)))
#define ON_WM_SETFOCUS() AFX_MSG_(WM_SETFOCUS, p_->OnSetFocus(AFX_WND_(a_.wParam)))
#define ON_WM_KILLFOCUS() AFX_MSG_(WM_KILLFOCUS, p_->OnKillFocus(AFX_WND_(a_.wParam)))
#define ON_WM_SYSCOMMAND() AFX_MSG_(WM_SYSCOMMAND, p_->OnSysCommand(static_cast<UINT>(a_.wParam), a_.lParam))
#define ON_WM_INITMENU() AFX_MSG_(WM_INITMENU, p_->OnInitMenu(CMenu::FromHandle(reinterpret_cast<HMENU>(a_.wParam))))
#define ON_WM_INITMENUPOPUP()                                                                                          \
    AFX_MSG_(WM_INITMENUPOPUP, p_->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(a_.wParam)),              \
                                                   LOWORD(a_.lParam), static_cast<BOOL>(HIWORD(a_.lParam))))
#define ON_WM_NCCALCSIZE()                                                                                             \
    AFX_MSG_(WM_NCCALCSIZE,                                                                                            \
             p_->OnNcCalcSize(static_cast<BOOL>(a_.wParam), reinterpret_cast<NCCALCSIZE_PARAMS*>(a_.lParam)))
#define ON_WM_WINDOWPOSCHANGING()                                                                                      \
    AFX_MSG_(WM_WINDOWPOSCHANGING, p_->OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(a_.lParam)))
#define ON_WM_WINDOWPOSCHANGED()                                                                                       \
    AFX_MSG_(WM_WINDOWPOSCHANGED, p_->OnWindowPosChanged(reinterpret_cast<WINDOWPOS*>(a_.lParam)))
#define ON_WM_MEASUREITEM()                                                                                            \
    AFX_MSG_(WM_MEASUREITEM,                                                                                           \
             p_->OnMeasureItem(static_cast<int>(a_.wParam), reinterpret_cast<LPMEASUREITEMSTRUCT>(a_.lParam));         \
             AFX_RESULT_ = TRUE)
#define ON_WM_DRAWITEM()                                                                                               \
    AFX_MSG_(WM_DRAWITEM, p_->OnDrawItem(static_cast<int>(a_.wParam), reinterpret_cast<LPDRAWITEMSTRUCT>(a_.lParam));  \
             AFX_RESULT_ = TRUE)
#define ON_WM_CAPTURECHANGED() AFX_MSG_(WM_CAPTURECHANGED, p_->OnCaptureChanged(AFX_WND_(a_.lParam)))
#define ON_WM_GETDLGCODE() AFX_MSG_(WM_GETDLGCODE, AFX_RESULT_ = p_->OnGetDlgCode())
#define ON_WM_COPYDATA()                                                                                               \
    AFX_MSG_(WM_COPYDATA,                                                                                              \
             AFX_RESULT_ = p_->OnCopyData(AFX_WND_(a_.wParam), reinterpret_cast<COPYDATASTRUCT*>(a_.lParam)))
#define ON_WM_ENTERSIZEMOVE() AFX_MSG_(WM_ENTERSIZEMOVE, p_->OnEnterSizeMove())
#define ON_WM_EXITSIZEMOVE() AFX_MSG_(WM_EXITSIZEMOVE, p_->OnExitSizeMove())
#define ON_WM_APPCOMMAND()                                                                                             \
    AFX_MSG_(WM_APPCOMMAND, p_->OnAppCommand(AFX_WND_(a_.wParam), GET_APPCOMMAND_LPARAM(a_.lParam),                    \
                                             GET_DEVICE_LPARAM(a_.lParam), GET_KEYSTATE_LPARAM(a_.lParam));            \
             AFX_RESULT_ = TRUE)
