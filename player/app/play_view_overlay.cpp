// The play view's side of the in-game overlay: starting and stopping its
// server, and the commands and reports of the control link.
#include "player/app/play_view.h"

#include <algorithm>
#include <cwctype>
#include <iterator>

#include "framework/net/xml_parser.h"
#include "framework/shell/shell_helpers.h"
#include "framework/text/plain_text.h"
#include "framework/text/xml_escape.h"
#include "framework/ui/caption.h"
#include "player/app/overlay_script_player.h"
#include "player/app/runtime_bindings.h"
#include "player/app/view_options.h"
#include "player/commands/command_options.h"
#include "player/playback/player.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_audio.h"
#include "player/settings/pages/page_shortcut_rv.h"
#include "player/settings/pages/page_subtitle.h"
#include "player/web/overlay/os_server.h"
#include "player/web/overlay/socket_thread.h"

using KW::System::Net::XMLElement;
using KW::System::Threading::Sync::ScopedLock;
using OvMMPlayer::Web::OSServer;
namespace Option = OvMMPlayer::Option;

namespace {

constexpr int kDefaultToggleKey = 121;  // F10
constexpr int kSeekWhileOverlay = 50;

// What the playback controller reports goes to every overlay client.
class ServerOverlaySender : public OvMMPlayer::OverlaySender {
public:
    void Send(const CString& element) override
    {
        CPlayView* view = GetPlayView();
        if (view && view->IsOverlayRunning())
            SendOverlayMessage(view->GetOverlayServer(), L"%s", element.GetString());
    }
};

ServerOverlaySender g_sender;

std::wstring LowerTrimmed(const std::string& value)
{
    return Trim(Lower(FromUtf8(value)));
}

CString Escaped(const std::wstring& text)
{
    return XmlEscape(text.c_str());
}

}  // namespace

void CPlayView::OverlayServerDeleter::operator()(OSServer* server) const
{
    delete server;
}

bool CPlayView::IsOverlayRunning() const
{
    return m_overlayServer != nullptr;
}

KW::System::Net::SocketProcessor* CPlayView::GetOverlayServer() const
{
    return m_overlayServer.get();
}

bool CPlayView::StartOverlay()
{
    if (IsLoading())
        return false;
    if (m_overlayServer)
        return true;
    try {
        m_overlayServer.reset(new OSServer());
        if (!m_overlayServer->Start(m_hWnd, GetBoundDirect3DCreate9(), m_languageFile.c_str())) {
            StopOverlay(false);
            return false;
        }
    } catch (const char* text) {
        StopOverlay(false);
        OvMMPlayer::Web::ReportOverlayError(CString(text));
        return false;
    }
    if (m_seekThread)
        m_seekThread->SetDelay(kSeekWhileOverlay);
    m_playerHandler.SetOverlaySender(&g_sender);
    OvMMPlayer::Web::SendUsageNote(OvMMPlayer::Web::kOverlayEnterNote);
    return true;
}

void CPlayView::StopOverlay(bool sendNote)
{
    if (m_overlayServer) {
        m_overlayServer->Stop();
        m_overlayServer.reset();
        m_playerHandler.SetOverlaySender(nullptr);
        if (sendNote)
            OvMMPlayer::Web::SendUsageNote(OvMMPlayer::Web::kOverlayLeaveNote);
        // Wakes every hooked process so that the library leaves it.
        PostMessageToAllThreads(WM_NULL, 0, 0);
    }
    if (m_seekThread)
        m_seekThread->SetDelay(0);
}

LRESULT CPlayView::OnOverlayConnect(WPARAM, LPARAM socketId)
{
    if (m_overlayServer && socketId)
        SendOverlayStatus(true);
    return 0;
}

LRESULT CPlayView::OnOverlayElement(WPARAM, LPARAM)
{
    // An open pumps messages; the elements behind it wait for the loop below,
    // so commands run one at a time and in order.
    static bool handling = false;
    if (handling)
        return 0;
    handling = true;
    XMLElement element;
    std::uint64_t socketId = 0;
    // The server's inbox, not the message, holds what arrived.
    while (m_overlayServer && m_overlayServer->TakeElement(element, &socketId))
        if (socketId)
            HandleOverlayCommand(element);
    handling = false;
    return 0;
}

void CPlayView::SendOverlayStatus(bool connected)
{
    KW::System::Net::SocketProcessor* server = GetOverlayServer();
    if (!server)
        return;
    ScopedLock guard(m_lock);
    if (m_player) {
        if (connected)
            SendOverlayMessage(server, L"<play src='%s' type='%s'/>", Escaped(m_mediaPath).GetString(),
                               GetOpenTypeName());
        else
            SendOverlayMessage(
                server, L"<play src='%s' type='%s'/><position start='0' stop='%d' current='%d' duration='%d'/>",
                Escaped(m_mediaPath).GetString(), GetOpenTypeName(), static_cast<int>(m_player->GetStopTime()),
                static_cast<int>(m_player->GetPosition()), static_cast<int>(m_player->GetDuration()));
    }
    const wchar_t* status = L"stopped";
    if (m_player && m_player->GetState() == OvMMPlayer::Player::kStateRunning)
        status = L"running";
    else if (m_player && m_player->GetState() == OvMMPlayer::Player::kStatePaused)
        status = L"paused";
    CString caption = m_captionText;
    if (caption.IsEmpty() && m_parentWindow)
        m_parentWindow->GetWindowText(caption);
    const int volume = OptionNumber(Option::kAudioPage, Option::PageAudio::kVolume, 100);
    const int mute = m_playerHandler.GetMute() ? 1 : 0;
    if (connected)
        SendOverlayMessage(
            server,
            L"<status type='%s'/><volume value='%d'/><mute value='%d'/><caption title='%s'/>"
            L"<subtitle show='%s'/><togglekey value='%d'/>",
            status, volume, mute, XmlEscape(caption).GetString(),
            OptionNumber(Option::kSubtitlePage, Option::PageSubtitle::kShowSubtitle, 0) ? L"true" : L"false",
            OptionNumber(Option::kShortcutRVPage, Option::PageShortcutRV::kToogleKeyCode, kDefaultToggleKey));
    else
        SendOverlayMessage(server, L"<status type='%s'/><volume value='%d'/><mute value='%d'/><caption title='%s'/>",
                           status, volume, mute, XmlEscape(caption).GetString());
}

void CPlayView::OpenForOverlay(const std::wstring& type, const std::wstring& source)
{
    KW::System::Net::SocketProcessor* server = GetOverlayServer();
    SendOverlayMessage(server, L"<openning type='%s' src='%s'/>", Escaped(type).GetString(),
                       Escaped(source).GetString());
    Close(false);
    const std::wstring kind = Lower(type);
    bool opened = false;
    if (kind == L"file")
        opened = m_playerHandler.OpenFile(source, false);
    else if (kind == L"url")
        opened = OpenURL(source.c_str());
    else if (kind == L"dvd")
        opened = OpenDVD(source.c_str());
    else if (kind == L"cd")
        opened = OpenDisc(source.c_str());
    else if (kind == L"bda")
        opened = (m_playerHandler.OpenBDA(), true);
    else if (kind == L"wdm")
        opened = (m_playerHandler.OpenWDM(), true);
    const bool result = opened && m_player && !IsStopped();
    SendOverlayMessage(GetOverlayServer(), L"<open result='%s' type='%s' src='%s'/>", result ? L"true" : L"false",
                       Escaped(type).GetString(), Escaped(source).GetString());
}

void CPlayView::ApplyOverlaySubtitle(const XMLElement& element)
{
    auto present = [&](const char* name) { return element.attributes.count(name) != 0; };
    if (present("show")) {
        const bool show = LowerTrimmed(element.GetAttribute("show")) == L"true";
        if (OvMMPlayer::SetOptionNumber(m_director.GetPage(Option::kSubtitlePage), Option::PageSubtitle::kShowSubtitle,
                                        show ? 1 : 0))
            m_playerHandler.GetCommandHandler()->ShowCommandOSD(0x1E02);
    }
    if (present("size")) {
        const std::wstring size = LowerTrimmed(element.GetAttribute("size"));
        if (size == L"increase")
            ExecuteCommand(0x1E13);
        else if (size == L"decrease")
            ExecuteCommand(0x1E14);
    }
    if (present("timing")) {
        const std::wstring timing = LowerTrimmed(element.GetAttribute("timing"));
        if (timing == L"fast")
            ExecuteCommand(0x1E16);
        else if (timing == L"slow")
            ExecuteCommand(0x1E17);
    }
}

void CPlayView::HandleOverlayCommand(const XMLElement& element)
{
    const std::wstring name = Lower(FromUtf8(element.name));
    const auto attribute = [&](const char* key) { return FromUtf8(element.GetAttribute(key)); };
    OvMMPlayer::OverlayScriptPlayer* script = OvMMPlayer::GetOverlayScriptPlayer();
    if (name == L"open") {
        OpenForOverlay(attribute("type"), attribute("src"));
    } else if (name == L"open_subtitle") {
        m_playerHandler.LoadMatchingSubtitle(attribute("src"), true);
    } else if (name == L"play" || name == L"resume") {
        if (m_player && IsPlaying())
            Pause();
        else
            Play(false);
    } else if (name == L"req_status") {
        SendOverlayStatus(false);
    } else if (script) {
        if (name == L"pause")
            script->Pause();
        else if (name == L"stop")
            script->Stop();
        else if (name == L"seek")
            script->Seek(_wtoi(attribute("value").c_str()));
        else if (name == L"volume")
            script->SetVolume(_wtoi(attribute("value").c_str()));
        else if (name == L"mute")
            script->Mute();
        else if (name == L"forward")
            script->Forward();
        else if (name == L"backward")
            script->Backward();
        else if (name == L"subtitle" && script->IsBoundToView())
            ApplyOverlaySubtitle(element);
    }
    CallResetButtons();
}
