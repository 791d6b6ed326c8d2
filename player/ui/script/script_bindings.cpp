// The on-screen helpers bring the socket headers, which must come first.
#include <winsock2.h>

#include "player/ui/script/script_bindings.h"

#include <wininet.h>

#include <cwchar>

#include "framework/shell/shell_helpers.h"
#include "framework/ui/caption.h"
#include "framework/ui/window_place.h"
#include "player/commands/command_handler.h"
#include "player/commands/menu_item_ids.h"
#include "player/playback/handler_neighbours.h"
#include "player/playback/handler_view.h"
#include "player/playback/player_handler.h"
#include "player/settings/director.h"
#include "player/settings/page.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_audio.h"
#include "player/settings/values.h"
#include "player/ui/skin/skin_section_registry.h"
#include "player/ui/widgets/xbutton.h"

using KW::Window::UI::XCheckButton;
using KW::Window::UI::XWindow;
using OvMMPlayer::CommandHandler;

namespace {

// One command both pauses and continues, so Play, Pause and Resume check the state before they run
// it.
constexpr int kCommandPlayPause = 0x1804;
constexpr int kCommandPrevious = 0x1806;
constexpr int kCommandNext = 0x1807;
constexpr int kCommandSeekLeft = 0x1816;
constexpr int kCommandSeekRight = 0x1817;
constexpr int kCommandFullScreen = 0x1611;
constexpr int kCommandMute = 0x1C08;
constexpr int kCommandOverlay = 0x2601;

// The result tells whether the skin has the widget, not whether its visibility changed.
bool SetWidgetVisible(const wchar_t* id, bool on)
{
    XWindow* widget = FindSkinWidget(id);
    if (widget)
        widget->SetVisible(on);
    return widget != nullptr;
}

bool SetWidgetCheck(const wchar_t* id, bool on)
{
    // The cast gives null both for a missing widget and for one that is no check button, so either
    // answers false.
    auto* button = dynamic_cast<XCheckButton*>(FindSkinWidget(id));
    if (button)
        button->SetCheck(on);
    return button != nullptr;
}

}  // namespace

// Created at the first call and kept until the process ends, so the pointer is never null; only
// the view inside may be.
ScriptApplication* GetScriptApplication()
{
    static ScriptApplication application;
    return &application;
}

ScriptPlayer* GetScriptPlayer()
{
    static ScriptPlayer player;
    return &player;
}

// Sets both bindings together so that they refer to the same view. They keep bare pointers, so the
// view has to clear them before it goes away.
void SetScriptPlayView(OvMMPlayer::HandlerView* view, OvMMPlayer::PlayerHandler* handler, ScriptStop stop)
{
    GetScriptApplication()->SetView(view, handler, stop);
    GetScriptPlayer()->SetView(view, handler, stop);
}

bool ScriptBinding::Run(int command) const
{
    return m_view && m_view->ExecuteCommand(command);
}

HWND ScriptApplication::GetTopWindow() const
{
    if (!m_view)
        return nullptr;
    HWND main = m_view->GetMainWindow();
    return main ? main : m_view->GetViewWindow();
}

bool ScriptApplication::IsZoomed() const
{
    HWND top = GetTopWindow();
    // The leading :: picks the Windows function; without it the name would find this method.
    return top && ::IsZoomed(top);
}

void ScriptApplication::Minimize()
{
    if (m_view && m_handler)
        m_handler->GetCommandHandler()->MinimizeWindow();
}

void ScriptApplication::Maximize()
{
    if (HWND top = GetTopWindow())
        MaximizeWindow(top, true);
}

void ScriptApplication::Restore()
{
    if (HWND top = GetTopWindow())
        RestoreWindow(top);
}

void ScriptApplication::Close()
{
    // Posted, not sent, so the script call returns before the window handles the message and
    // begins to close.
    if (HWND top = GetTopWindow())
        ::PostMessageW(top, WM_CLOSE, 0, 0);
}

bool ScriptApplication::ShowWidget(const wchar_t* id)
{
    return SetWidgetVisible(id, true);
}

bool ScriptApplication::HideWidget(const wchar_t* id)
{
    return SetWidgetVisible(id, false);
}

bool ScriptApplication::CheckWidget(const wchar_t* id)
{
    return SetWidgetCheck(id, true);
}

bool ScriptApplication::UncheckWidget(const wchar_t* id)
{
    return SetWidgetCheck(id, false);
}

bool ScriptApplication::IsFullScreen() const
{
    if (!m_view)
        return false;
    // Modes 2, 3 and 4 all count as full screen.
    const int mode = m_view->GetScreenMode();
    return mode >= 2 && mode <= 4;
}

void ScriptApplication::SetFullScreen(bool)
{
    // The command toggles, whatever the script asked for.
    if (m_view)
        Run(kCommandFullScreen);
}

bool IsAbsoluteWebAddress(const wchar_t* address)
{
    if (!address || !*address)
        return false;
    // Quotes, spaces and controls could end the address inside a command line.
    for (const wchar_t* c = address; *c; ++c)
        if (*c <= L' ' || *c == L'"' || *c == 0x7F)
            return false;
    // Null pointers with nonzero lengths make InternetCrackUrlW return pointers into the address
    // itself instead of copies. The pointer comparisons below depend on that.
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof(parts);
    parts.dwSchemeLength = 1;
    parts.dwHostNameLength = 1;
    if (!::InternetCrackUrlW(address, 0, 0, &parts))
        return false;
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS)
        return false;
    // The scheme must be the text's own start, followed by "//" and a host.
    const wchar_t* const scheme = parts.nScheme == INTERNET_SCHEME_HTTP ? L"http://" : L"https://";
    const size_t schemeLength = wcslen(scheme);
    if (!parts.lpszScheme || parts.lpszScheme != address || _wcsnicmp(address, scheme, schemeLength) != 0)
        return false;
    return parts.lpszHostName && parts.dwHostNameLength > 0 && parts.lpszHostName == address + schemeLength;
}

bool ScriptApplication::Navigate(const wchar_t* address)
{
    // The check comes first, so OpenURL is never called for a refused address.
    return IsAbsoluteWebAddress(address) && OpenURL(address);
}

// Without a view the player counts as stopped, while IsPlaying and IsPaused answer false.
bool ScriptPlayer::IsStopped() const
{
    return !m_view || m_view->IsStopped();
}

bool ScriptPlayer::IsPlaying() const
{
    return m_view && m_view->IsPlaying();
}

bool ScriptPlayer::IsPaused() const
{
    return m_view && m_view->IsPaused();
}

// Paused media, or a stopped player that still exists, continues through the play/pause command.
// In the remaining states, playing included, the view's own Play is called.
bool ScriptPlayer::Play()
{
    if (!m_view)
        return false;
    if (m_view->IsPaused() || (m_view->GetPlayer() && m_view->IsStopped()))
        return Run(kCommandPlayPause);
    return m_view->Play(true);
}

// The stop function given with the view takes the place of the plain close. Its result is not
// passed on: the answer is true in every case.
bool ScriptPlayer::Stop()
{
    if (m_view && m_stop)
        m_stop(m_view);
    else if (m_view)
        m_view->Close(true);
    return true;
}

// The command is a toggle, so running it while paused would start playback again; the check on
// IsPlaying prevents that.
bool ScriptPlayer::Pause()
{
    return m_view && m_view->IsPlaying() && Run(kCommandPlayPause);
}

// Guarded the other way round, so that media already playing is not paused.
bool ScriptPlayer::Resume()
{
    return m_view && m_view->IsPaused() && Run(kCommandPlayPause);
}

namespace {

// A single row leaves nothing to move on to, so Forward and Backward change the file only from two
// rows up and seek otherwise. A missing handler or playlist counts as having no rows.
bool HasPlaylistRows(const OvMMPlayer::PlayerHandler* handler)
{
    const OvMMPlayer::PlaylistPeer* list = handler ? handler->GetPlaylist() : nullptr;
    return list && list->GetRowCount() > 1;
}

}  // namespace

bool ScriptPlayer::Forward()
{
    return m_view && Run(HasPlaylistRows(m_handler) ? kCommandNext : kCommandSeekRight);
}

bool ScriptPlayer::Backward()
{
    return m_view && Run(HasPlaylistRows(m_handler) ? kCommandPrevious : kCommandSeekLeft);
}

bool ScriptPlayer::Seek(int seconds)
{
    return m_view && m_view->Seek(static_cast<double>(seconds), 0);
}

// False when the audio page or its volume value cannot be reached, and also when Set reports no
// change.
bool ScriptPlayer::SetVolume(int percent)
{
    OvMMPlayer::Option::Director* director = m_view && m_handler ? m_handler->GetDirector() : nullptr;
    OvMMPlayer::Option::Page* page = director ? director->GetPage(OvMMPlayer::Option::kAudioPage) : nullptr;
    if (!page)
        return false;
    auto* volume =
        dynamic_cast<OvMMPlayer::Option::ValuePercent*>(page->GetValue(OvMMPlayer::Option::PageAudio::kVolume));
    if (!volume)
        return false;
    const bool changed = volume->Set(percent);
    // Only a change is committed and applied; setting the same volume again skips both.
    if (changed) {
        page->CommitValue(volume);
        page->ApplyValue(volume);
    }
    // Shown even without a change, and read back from the option, so the text gives the volume
    // actually held rather than the number asked for.
    ShowOsdText(L"Volume : %d", volume->Get());
    return changed;
}

void ScriptPlayer::Open()
{
    if (m_view && m_handler)
        m_handler->ShowOpenFileDialog();
}

// Shows the list when it is hidden and hides it when it is visible; ShowControlBox works the same
// way.
void ScriptPlayer::ShowPlayList()
{
    if (m_view)
        m_view->ShowPlayList(!m_view->IsPlayListVisible());
}

void ScriptPlayer::ShowControlBox()
{
    if (m_view)
        m_view->ShowControlBox(!m_view->IsControlBoxVisible());
}

void ScriptPlayer::ShowConfigDialog()
{
    if (m_view)
        m_view->ShowSettingFrame(-1);
}

void ScriptPlayer::Mute()
{
    if (m_view)
        Run(kCommandMute);
}

void ScriptPlayer::Ravelo()
{
    if (m_view)
        Run(kCommandOverlay);
}

// The menu opens from a message posted to the main window, so this returns before it appears.
// Without a main window or a "top_title" widget in the skin nothing happens.
void ScriptPlayer::ShowMainMenu()
{
    if (!m_view)
        return;
    XWindow* title = FindSkinWidget(L"top_title");
    HWND main = m_view->GetMainWindow();
    if (!title || !main)
        return;
    // The message carries x in the low word and y in the high word, placing the menu two units
    // below the title: left 10 and bottom 30 give 10 and 32.
    const RECT* rect = title->GetRect();
    ::PostMessageW(main, CommandHandler::kMenuMessage, OvMMPlayer::MenuId::kMain,
                   MAKELPARAM(rect->left, rect->bottom + 2));
}

// Calls the command handler directly, whereas Ravelo sends a command through the view; this one
// therefore needs the player handler as well.
void ScriptPlayer::StartAndStopOS()
{
    if (m_view && m_handler)
        m_handler->GetCommandHandler()->ToggleOverlay();
}

bool ScriptPlayer::IsRavelo() const
{
    return m_view && m_view->IsOverlayRunning();
}
