#pragma once
// The play view as the option model sees it: the skin hosts that values
// mirror themselves into. Both are null while no skin is loaded.
class CWnd;

class CPlayView {
public:
    virtual ~CPlayView() = default;
    CWnd* GetSkinWindow() const { return m_skinWindow; }
    CWnd* GetControlBox() const { return m_controlBox; }

protected:
    CWnd* m_skinWindow = nullptr;
    CWnd* m_controlBox = nullptr;
};
