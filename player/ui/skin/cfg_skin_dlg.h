#pragma once
// The base of the dialogs that carry skin sections: dragged by any point of
// the client area, closed as cancelled by the skin widget "btn_close", their
// sections gone with them, and listed while they live so that a new dialog
// skin reaches every open one.
#include "platform/mfcwin/afxwin.h"

#include <string>
#include <vector>

namespace OvMMPlayer {

class CfgSkinDlg : public CDialog {
    DECLARE_DYNAMIC(CfgSkinDlg)

public:
    CfgSkinDlg(const wchar_t* skinSection, UINT templateId, CWnd* parent);
    ~CfgSkinDlg() override;

    // Skins the dialog from the skin file; the base has no skin of its own.
    virtual bool ApplySkin(const wchar_t* path);
    const std::wstring& GetSkinSection() const { return m_skinSection; }

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnSkinNotify(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    std::wstring m_skinSection;
};

}  // namespace OvMMPlayer

// The live skinned dialogs, in construction order, and the dialog skin.
class SkinDialogRegistry {
public:
    bool Contains(OvMMPlayer::CfgSkinDlg* dialog) const;
    void Add(OvMMPlayer::CfgSkinDlg* dialog);
    void Remove(OvMMPlayer::CfgSkinDlg* dialog);
    // ApplySkin(skinPath) on every dialog that has a window.
    void ApplyToAll();
    void SetSkin(const wchar_t* path, bool apply);
    const std::wstring& GetSkinPath() const { return m_skinPath; }

private:
    std::wstring m_skinPath;
    std::vector<OvMMPlayer::CfgSkinDlg*> m_dialogs;
};
