#pragma once
// The play view as the option model sees it: the skin hosts that values
// mirror themselves into (both null while no skin is loaded), and the names
// of the installed skins.
#include <string>
#include <vector>

class CWnd;
class CDlgSettingFrame;

class CPlayView {
public:
    virtual ~CPlayView() = default;
    CWnd* GetSkinWindow() const { return m_skinWindow; }
    CWnd* GetControlBox() const { return m_controlBox; }
    // Position of a skin in the list of installed skins, -1 when absent.
    int FindSkin(const wchar_t* name) const
    {
        for (size_t i = 0; i < m_skins.size(); ++i)
            if (m_skins[i] == name)
                return static_cast<int>(i);
        return -1;
    }
    // Makes sure the options window exists; pages whose dialogs live there
    // call it before they touch their controls.
    virtual CDlgSettingFrame* GetSettingFrame() { return nullptr; }

protected:
    CWnd* m_skinWindow = nullptr;
    CWnd* m_controlBox = nullptr;
    std::vector<std::wstring> m_skins;
};
