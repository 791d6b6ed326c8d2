// The on-screen display's text settings, shared by the three ways of drawing
// it (into a window, on the presenter's device, through the video transform).
#pragma once

#include <windows.h>

#include <string>

#include "framework/threading/sync.h"

namespace OvMMPlayer {

class OSD : public KW::System::Threading::Sync::CriticalSection {
public:
    // What changed, as OnSettingChanged hears it.
    enum Change { kAll = 0, kFont = 1, kColor = 2, kScale = 4, kAutoSize = 5 };

    OSD() = default;
    ~OSD() override = default;

    // Applies every value of the SetOSD page through its callbacks, then
    // announces one change of everything. Nothing without the page.
    virtual void LoadSettings();
    // Drops the drawing subclass's font when the change needs a new one.
    virtual void OnSettingChanged(int kind);
    virtual void DrawText(int x, int y, const wchar_t* text) {}

    void SetFont(const wchar_t* face, int size, bool bold, bool italic);
    void SetTextColor(COLORREF color);
    void SetOutlineColor(COLORREF color);
    void SetAutoSize(bool on);
    void SetScale(float factor);
    void SetSize(int size);

    std::wstring Face()
    {
        Lock();
        std::wstring face = m_face;
        Unlock();
        return face;
    }
    int Size() const { return m_size; }
    bool Bold() const { return m_bold; }
    bool Italic() const { return m_italic; }
    COLORREF TextColor() const { return m_textColor; }
    COLORREF OutlineColor() const { return m_outlineColor; }
    float Scale() const { return m_scale; }
    int CharSet() const { return m_charSet; }
    bool AutoSize() const { return m_autoSize; }
    bool Notifying() const { return m_notify; }

    // (scale while auto-size is on, else 1) x size, truncated; 700 or 400.
    int FontHeight() const { return int((m_autoSize ? m_scale : 1.0f) * float(m_size)); }
    int FontWeight() const { return m_bold ? 700 : 400; }

protected:
    // The drawing subclasses' rule: whether a change drops their font.
    bool DropsFont(int kind) const;
    virtual void DropFont() {}
    // A font of the set face from make(face); else one of Arial, which then
    // becomes the face.
    template <class Font, class Make>
    Font MakeFontOrArial(Make make)
    {
        Font font = make(m_face.c_str());
        if (!font) {
            font = make(L"Arial");
            if (font)
                m_face = L"Arial";
        }
        return font;
    }
    // Outlined text: draw(x, y, outline) one pixel below, above, right and
    // left of (x, y) in the outline colour, then twice at (x, y) in the text's.
    template <class Draw>
    static void DrawOutlined(int x, int y, Draw draw)
    {
        draw(x, y + 1, true);
        draw(x, y - 1, true);
        draw(x + 1, y, true);
        draw(x - 1, y, true);
        draw(x, y, false);
        draw(x, y, false);
    }

    std::wstring m_face = L"Arial";
    int m_size = 18;
    bool m_bold = false;
    bool m_italic = false;
    COLORREF m_outlineColor = 0;
    COLORREF m_textColor = 0x00FFCCCC;
    float m_scale = 1.0f;
    int m_charSet = DEFAULT_CHARSET;
    bool m_autoSize = false;
    bool m_notify = true;
};

}  // namespace OvMMPlayer
