#pragma once
// The skinned dialog base and its registry are not part of the program yet:
// this base is a plain dialog that keeps its skin section and draws no skin,
// and the registry only remembers the last skin path it was given.
#include <string>

#include "platform/mfcwin/dialog.h"

namespace OvMMPlayer {

class CfgSkinDlg : public CDialog {
public:
    CfgSkinDlg(UINT templateId, CWnd* parent, const wchar_t* skinSection)
        : CDialog(templateId, parent), m_templateId(templateId), m_section(skinSection ? skinSection : L"")
    {}
    // Draws no skin; true.
    virtual BOOL ApplySkin(const wchar_t* /*skinPath*/) { return TRUE; }
    const std::wstring& GetSkinSection() const { return m_section; }
    UINT GetTemplateId() const { return m_templateId; }

private:
    UINT m_templateId;
    std::wstring m_section;
};

class SkinDialogRegistry {
public:
    // Applies the path to the live skinned dialogs when applyNow, else keeps it.
    static void SetSkin(const wchar_t* path, bool applyNow, CfgSkinDlg* dialog)
    {
        Path() = path ? path : L"";
        if (applyNow && dialog)
            dialog->ApplySkin(Path().c_str());
    }
    static std::wstring& Path()
    {
        static std::wstring path;
        return path;
    }
};

}  // namespace OvMMPlayer
