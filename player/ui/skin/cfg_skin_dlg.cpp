/*
 * Gives skinned dialogs their shared message handling and passes a new skin on to them. A dialog
 * enters the registry in its constructor and leaves it in its destructor, so the registry can hold
 * plain pointers without owning them.
 */
#include "player/ui/skin/cfg_skin_dlg.h"

#include <algorithm>

#include "framework/threading/singleton.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/widgets/xwindow.h"

namespace OvMMPlayer {

IMPLEMENT_DYNAMIC(CfgSkinDlg, CDialog)

BEGIN_MESSAGE_MAP(CfgSkinDlg, CDialog)
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
    ON_MESSAGE(KW::Window::UI::kMsgWidgetNotify, OnSkinNotify)
END_MESSAGE_MAP()

CfgSkinDlg::CfgSkinDlg(const wchar_t* skinSection, UINT templateId, CWnd* parent)
    : CDialog(templateId, parent), m_skinSection(skinSection ? skinSection : L"")
{
    Singleton<SkinDialogRegistry>::Instance()->Add(this);
}

CfgSkinDlg::~CfgSkinDlg()
{
    Singleton<SkinDialogRegistry>::Instance()->Remove(this);
}

bool CfgSkinDlg::ApplySkin(const wchar_t*)
{
    return false;
}

void CfgSkinDlg::OnLButtonDown(UINT flags, CPoint point)
{
    // The system takes this as a press on the caption and starts its own move loop, once this
    // handler has returned.
    PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(point.x, point.y));
    CDialog::OnLButtonDown(flags, point);
}

void CfgSkinDlg::OnDestroy()
{
    CDialog::OnDestroy();
    DestroySkinSections(this);
}

LRESULT CfgSkinDlg::OnSkinNotify(WPARAM, LPARAM lParam)
{
    // The number is used as a widget only through the pointer this lookup returns; null ends the
    // message.
    KW::Window::UI::XWindow* widget = OwnSkinWidget(this, static_cast<UINT_PTR>(lParam));
    if (!widget)
        return 0;
    // Case is ignored, so "BTN_CLOSE" closes as well.
    if (widget->GetId().CompareNoCase(L"btn_close") == 0) {
        OnCancel();
        Default();
    }
    return 0;
}

}  // namespace OvMMPlayer

bool SkinDialogRegistry::Contains(OvMMPlayer::CfgSkinDlg* dialog) const
{
    return std::find(m_dialogs.begin(), m_dialogs.end(), dialog) != m_dialogs.end();
}

void SkinDialogRegistry::Add(OvMMPlayer::CfgSkinDlg* dialog)
{
    // A dialog listed twice would be skinned twice.
    if (!Contains(dialog))
        m_dialogs.push_back(dialog);
}

void SkinDialogRegistry::Remove(OvMMPlayer::CfgSkinDlg* dialog)
{
    std::erase(m_dialogs, dialog);
}

void SkinDialogRegistry::ApplyToAll()
{
    // A copy: a dialog's skin may open or close others.
    const auto dialogs = m_dialogs;
    // Contains comes before m_hWnd is read, since an earlier ApplySkin may have deleted this
    // dialog.
    for (OvMMPlayer::CfgSkinDlg* dialog : dialogs)
        if (Contains(dialog) && dialog->m_hWnd)
            dialog->ApplySkin(m_skinPath.c_str());
}

void SkinDialogRegistry::SetSkin(const wchar_t* path, bool apply)
{
    // Copied first, so a path that points into m_skinPath stays valid during the assignment.
    const std::wstring text = path ? path : L"";
    if (text != m_skinPath)
        m_skinPath = text;
    if (apply)
        ApplyToAll();
}
