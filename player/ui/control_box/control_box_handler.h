#pragma once
// What the control box's widgets do, by identifier (exact case): most set an
// option value (a slider a percentage, a check button a boolean, a reset
// button the default), the rest run commands or pop menus over the play view.
#include <windows.h>

#include <string>
#include <unordered_map>

class CSkinWnd;

namespace KW::Window::UI {
class XWindow;
}

namespace OvMMPlayer {

class HandlerView;
namespace Option {
class Director;
}

class ControlBoxHandler;

struct ControlBoxEntry {
    using Action = void (*)(ControlBoxHandler& handler, HandlerView* view, const wchar_t* id,
                            KW::Window::UI::XWindow* widget);
    int page = 0;
    int value = 0;
    int kind = 0;  // the value's type code: 2 boolean, 5 percentage, 0 none
    bool reset = false;
    Action action = nullptr;
};

// The menus the settings dialogs fill (equalizer preset functions, subtitle
// character sets); a popup without its filler is not shown.
using ControlBoxMenuFiller = void (*)(HMENU menu);
void SetEqualizerPresetMenuFiller(ControlBoxMenuFiller filler);
void SetSubtitleCharsetMenuFiller(ControlBoxMenuFiller filler);

class ControlBoxHandler {
public:
    explicit ControlBoxHandler(Option::Director* director);
    virtual ~ControlBoxHandler();

    void OnWidget(HandlerView* view, const wchar_t* id, KW::Window::UI::XWindow* widget);
    // Enables or disables the equalizer's widgets with "client_audio_eq_on".
    void OnCheckState(HandlerView* view, CSkinWnd* section, const wchar_t* id, KW::Window::UI::XWindow* widget,
                      bool on);

    // The widget shows its option's value (a slider the percentage, a check
    // button the flag); nothing is applied.
    void ShowValue(const ControlBoxEntry& entry, KW::Window::UI::XWindow* widget) const;

    Option::Director* GetDirector() const { return m_director; }
    const ControlBoxEntry* Find(const wchar_t* id) const;
    const std::unordered_map<std::wstring, ControlBoxEntry>& GetEntries() const { return m_entries; }

    // Pops the menu at the widget's left and bottom edges, commands to the view.
    static void PopMenuBelow(HandlerView* view, KW::Window::UI::XWindow* widget, HMENU menu);

private:
    Option::Director* m_director;
    std::unordered_map<std::wstring, ControlBoxEntry> m_entries;
};

}  // namespace OvMMPlayer
