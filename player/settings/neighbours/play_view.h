#pragma once
// The play view as the option model sees it: the skin hosts that values
// mirror themselves into. Both are null while no skin is loaded.
class CWnd;
class CDlgSettingFrame;

class CPlayView {
public:
    virtual ~CPlayView() = default;
    CWnd* GetSkinWindow() const { return m_skinWindow; }
    CWnd* GetControlBox() const { return m_controlBox; }
    // Makes sure the options window exists; pages whose dialogs live there
    // call it before they touch their controls.
    virtual CDlgSettingFrame* GetSettingFrame() { return nullptr; }

protected:
    CWnd* m_skinWindow = nullptr;
    CWnd* m_controlBox = nullptr;
};
