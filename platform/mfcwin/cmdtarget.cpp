// Command routing through message maps, and the update-UI helper.
#include "platform/mfcwin/afxwin.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{AfxEntryEnd, 0, 0, 0, nullptr, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindEntry(const AFX_MSGMAP* map, UINT kind, UINT message, UINT id)
{
    // Command and notification codes are compared in their low 16 bits, the
    // width they travel in inside OnCmdMsg's code.
    const bool isCode = kind != AfxEntryMessage && kind != AfxEntryRegistered && kind != AfxEntryThreadMessage;
    const bool hasId = kind == AfxEntryCommand || kind == AfxEntryUpdateUI || kind == AfxEntryNotify;
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nKind != AfxEntryEnd; ++e) {
            if (e->nKind != kind)
                continue;
            UINT entryMessage = kind == AfxEntryRegistered ? *e->pnMessage : e->nMessage;
            if (isCode ? LOWORD(entryMessage) != LOWORD(message) : entryMessage != message)
                continue;
            if (hasId && (id < e->nID || id > e->nLastID))
                continue;
            return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::DispatchEntry(UINT kind, UINT message, AFX_MSGARGS& args)
{
    const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), kind, message, args.nID);
    return e ? e->pfn(this, args) : FALSE;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    LRESULT dummy = 0;
    AFX_MSGARGS args{0, 0, 0, &dummy, nID, pExtra};
    UINT kind;
    UINT code = LOWORD(static_cast<UINT>(nCode));
    UINT group = HIWORD(static_cast<UINT>(nCode));
    if (nCode == CN_UPDATE_COMMAND_UI) {
        kind = AfxEntryUpdateUI;
    } else if (group == WM_NOTIFY || group == WM_REFLECT_BASE + WM_NOTIFY) {
        kind = group == WM_NOTIFY ? AfxEntryNotify : AfxEntryReflectNotify;
        auto* notify = static_cast<AFX_NOTIFY*>(pExtra);
        args.pExtra = notify ? notify->pNMHDR : nullptr;
        if (notify && notify->pResult)
            args.pResult = notify->pResult;
    } else if (group == WM_REFLECT_BASE + WM_COMMAND) {
        kind = AfxEntryReflectCommand;
    } else {
        kind = AfxEntryCommand;
    }
    const AFX_MSGMAP_ENTRY* e = FindEntry(GetMessageMap(), kind, code, nID);
    if (!e)
        return FALSE;
    if (pHandlerInfo) {  // only asked whether a handler exists
        pHandlerInfo->pTarget = this;
        return TRUE;
    }
    return e->pfn(this, args);
}

void CCmdTarget::BeginWaitCursor()
{
    ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
}
void CCmdTarget::EndWaitCursor()
{
    ::SetCursor(::LoadCursorW(nullptr, IDC_ARROW));
}
void CCmdTarget::RestoreWaitCursor()
{
    BeginWaitCursor();
}

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu) {
        ::EnableMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    } else if (m_pOther) {
        m_pOther->EnableWindow(bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu) {
        ::CheckMenuItem(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    } else if (m_pOther && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON)) {
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (m_pMenu) {
        UINT state = ::GetMenuState(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION) & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
        ::ModifyMenuW(m_pMenu->m_hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | state, m_nID, lpszText);
    } else if (m_pOther) {
        m_pOther->SetWindowText(lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    m_bEnableChanged = FALSE;
    BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (!handled && bDisableIfNoHndler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info{};
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
