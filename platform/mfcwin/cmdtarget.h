#pragma once
// Base of every object that receives commands through a message map.
#include "platform/mfc/afx.h"
#include "platform/mfcwin/msgmap.h"
#include "platform/mfcwin/wingeom.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)

public:
    CCmdTarget() = default;
    ~CCmdTarget() override = default;

    // Routes a command, update request or notification through the message map.
    // nCode is the control code, CN_UPDATE_COMMAND_UI, or MAKELONG(code, WM_NOTIFY)
    // (pExtra an AFX_NOTIFY*), or the same with WM_REFLECT_BASE added.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;

    // Finds the first entry of the map chain matching kind, message and id.
    static const AFX_MSGMAP_ENTRY* FindEntry(const AFX_MSGMAP* map, UINT kind, UINT message, UINT id);
    // Runs a matching handler; FALSE when none matched or an _EX handler declined.
    BOOL DispatchEntry(UINT kind, UINT message, AFX_MSGARGS& args);

    friend class CWnd;
    friend class CWinThread;
};

// Target of ON_UPDATE_COMMAND_UI handlers: a menu item or a control.
class CCmdUI {
public:
    UINT m_nID = 0;
    UINT m_nIndex = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CWnd* m_pOther = nullptr;
    UINT m_nIndexMax = 0;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    CCmdUI() = default;
    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1);
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Asks the target to update this item; disables it when nobody handles the
    // command and bDisableIfNoHndler is set. TRUE when an update handler ran.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};
