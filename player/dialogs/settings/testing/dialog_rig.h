#pragma once
// What the options-window tests share: the option tree over the real options
// window, a language document made by the test, a message pump that runs the
// layer's pre-translation, and a driver for modal windows.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "player/dialogs/settings/settings_frame.h"
#include "player/playback/testing/null_handler_view.h"
#include "player/settings/director.h"
#include "player/settings/test_support.h"

namespace DialogTest {

// A player view that keeps the OSD texts it was asked to show.
class OsdView : public OvMMPlayer::NullHandlerView {
public:
    void ShowOsdMessage(const CString& text, UINT, bool) override { texts.push_back(text.GetString()); }
    std::vector<std::wstring> texts;
};

// Pumps for the given time, as the program's message loop does.
void Pump(DWORD ms = 50);
// Runs the steps one per timer tick while a modal loop runs on this thread;
// each step gets the thread's active popup window.
class ModalDriver {
public:
    explicit ModalDriver(std::vector<std::function<void(HWND)>> steps, UINT interval = 60);
    ~ModalDriver();
    bool Finished() const { return m_next >= m_steps.size(); }

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    std::vector<std::function<void(HWND)>> m_steps;
    size_t m_next = 0;
    UINT_PTR m_timer = 0;
};
// The enabled, visible top-level window of this thread with that class, or null.
HWND FindThreadWindow(const wchar_t* className);
// Key state for the next messages: Ctrl and Shift down or up.
void SetModifiers(bool ctrl, bool shift);

// A control's own notification as a user's click, choice or slide makes it.
// A click flips a check box first; a choice past the list's items (no
// language document) adds items up to it.
void Click(CWnd* dialog, int id);
void Choose(CWnd* dialog, int id, int item);
void Slide(CWnd* dialog, int id, int position, UINT message = WM_HSCROLL);
bool Shown(CWnd* dialog, int id);
bool Enabled(CWnd* dialog, int id);
bool Checked(CWnd* dialog, int id);

// A language document from XML text, set as the program's; cleared by the destructor.
class LanguageScope {
public:
    explicit LanguageScope(const wchar_t* xml);
    ~LanguageScope();
};

// The option tree over the options window, with a recording player handler.
class FrameFixture {
public:
    FrameFixture();
    ~FrameFixture();
    CDlgSettingFrame frame;
    OptionTest::RecordingHandler handler;
    OvMMPlayer::Option::Director director{&frame};

    template <class V>
    V* Value(int page, int index)
    {
        return dynamic_cast<V*>(director.GetValue(page, index));
    }
};

}  // namespace DialogTest
