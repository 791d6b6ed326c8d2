#pragma once
// An image widget, clickable when it has a notification message, and the
// digit display that draws its text from a strip of character cells.
#include <map>

#include "player/ui/widgets/xwindow.h"

namespace KW::Window::UI {

class XStatic : public XWindow {
public:
    static LONG TypeId();
    bool IsType(LONG type) const override;
    virtual bool AttachStatic(const RECT& rect, CWnd* host) { return Attach(rect, host, 0, 0); }
    bool IsClickable() const { return m_notifyMessage != 0; }
    void OnLButtonDown() override;
    void OnLButtonUp() override;
    void OnClick() override;
};

class XDigit : public XStatic {
public:
    static constexpr const wchar_t* kDefaultCharacters = L"0123456789 ";
    explicit XDigit(const wchar_t* characters = kDefaultCharacters);

    void SetUnit(const wchar_t* characters, bool erase = true);
    void SetText(const wchar_t* text, bool erase);
    const CString& GetDigitText() const { return m_digitText; }
    int GetDigitWidth() const { return m_digitWidth; }
    // The strip frame of a character: its own, else the space's; -1 for none.
    int FrameOf(wchar_t c) const;

    bool LoadImage(const wchar_t* path, COLORREF colour, CUnzipper* archive) override;
    void SetRect(const RECT& rect, HDC dc) override;
    void Paint(HDC dc) override;

private:
    void FitWidth() { m_rect.right = m_rect.left + m_digitText.GetLength() * m_digitWidth; }

    std::map<wchar_t, int> m_charFrames;
    CString m_digitText;
    int m_digitWidth = 0;
};

}  // namespace KW::Window::UI
