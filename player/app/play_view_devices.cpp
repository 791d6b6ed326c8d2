// Opening what is not a file: DVD discs and folders through the navigator,
// digital and analog TV, capture devices and Flash movies.
#include "player/app/play_view.h"

#include "framework/files/path_parts.h"
#include "player/app/play_view_loading_scope.h"

#include "framework/dshow/device_lists.h"
#include "framework/dshow/tv_device_fallback.h"
#include "framework/dshow/filter_create.h"
#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
#include "player/graph/source_media.h"
#include "player/playback/bda_player.h"
#include "player/playback/dvd_player.h"
#include "player/playback/player_neighbours.h"
#include "player/playback/swf_player.h"
#include "player/playback/wdm_player.h"
#include "player/settings/page_index.h"

#include <cwctype>

using KW::System::Threading::Sync::ScopedLock;
using OvMMPlayer::Player::BDAPlayer;
using OvMMPlayer::Player::Director;
using OvMMPlayer::Player::DVDPlayer;
using OvMMPlayer::Player::SWFPlayer;
using OvMMPlayer::Player::WDMPlayer;
using OvMMPlayer::Util::FilterDirector;

namespace {

// The navigator's class id, used by CreateNavigator for both the folder query in DoOpenDVD and the
// probing in OpenDisc.
constexpr CLSID kDvdNavigator = {0x9B8C4620, 0x2C1A, 0x11D0, {0x84, 0x93, 0x00, 0xA0, 0x24, 0x38, 0xAD, 0x48}};
using OvMMPlayer::Option::kDevicePage;
constexpr int kTvWdmDevice = 1;
// This value and the next go into m_openType, and only after the device has opened and set up; a
// failed open leaves the old value.
constexpr int kOpenTypeBda = 5;
constexpr int kOpenTypeWdm = 6;

// The HRESULT is dropped because a failed creation leaves the pointer null, and both callers stop
// or fall back on null.
CComPtr<IDvdControl2> CreateNavigator()
{
    CComPtr<IDvdControl2> control;
    ::CoCreateInstance(kDvdNavigator, nullptr, CLSCTX_INPROC_SERVER, IID_IDvdControl2,
                       reinterpret_cast<void**>(&control));
    return control;
}

// Builds "name: error text". With no device name the fallback takes its place, so a BDA failure
// without one reads "BDA: " and then the text for hr.
CString DeviceFailureCaption(const std::wstring& device, const wchar_t* fallback, HRESULT hr)
{
    CString caption;
    // Format is variadic, so the error text must be passed as a plain pointer. The temporary it
    // points into lives until the call ends.
    caption.Format(L"%s: %s", device.empty() ? fallback : device.c_str(),
                   static_cast<const wchar_t*>(GetDirectShowErrorText(hr)));
    return caption;
}

}  // namespace

// A null m_player casts to null, so this is false when nothing is open.
bool CPlayView::IsDVDPlayer() const
{
    return dynamic_cast<DVDPlayer*>(m_player) != nullptr;
}

bool CPlayView::IsFlashPlayer() const
{
    return dynamic_cast<SWFPlayer*>(m_player) != nullptr;
}

// Null unless the current player is a DVD player, so callers must test the result.
IDvdControl2* CPlayView::GetDvdControl() const
{
    DVDPlayer* disc = OvMMPlayer::Player::DvdOf(m_player);
    return disc ? disc->GetDvdControl() : nullptr;
}

bool CPlayView::DoOpenDVD(const wchar_t* folder)
{
    // A given folder goes straight to DoOpenFile, and no navigator is created for it.
    if (folder && *folder)
        return DoOpenFile(folder, false);
    // No folder: the navigator finds the disc in a drive.
    CComPtr<IDvdControl2> control = CreateNavigator();
    // A null control gives a null info, so one test below covers a missing navigator as well as a
    // missing interface.
    CComQIPtr<IDvdInfo2, &IID_IDvdInfo2> info(control.p);
    wchar_t directory[1024] = {};
    ULONG length = 0;
    if (!info || FAILED(info->GetDVDDirectory(directory, 1024, &length)) || !directory[0])
        return false;
    for (wchar_t* c = directory; *c; ++c)
        *c = static_cast<wchar_t>(std::towupper(*c));
    return DoOpenFile(directory, false);
}

// Takes the root without a trailing backslash, since each suffix brings its own.
bool CPlayView::OpenDisc(const wchar_t* root)
{
    if (!root || GetPlayView() != this)
        return false;
    if (CComPtr<IDvdControl2> control = CreateNavigator()) {
        // For root "D:" this tries "D:\", "D:\VIDEO_TS" and "D:\AUDIO_TS" in that order. The first
        // folder the navigator accepts is opened, and the result of that open is final: a failure
        // there does not reach the playlist fallback.
        for (const wchar_t* suffix : {L"\\", L"\\VIDEO_TS", L"\\AUDIO_TS"}) {
            const std::wstring folder = std::wstring(root) + suffix;
            if (SUCCEEDED(control->SetDVDDirectory(folder.c_str())))
                return OpenDVD(folder.c_str());
        }
    }
    // A disc without DVD-Video plays its files as a playlist.
    if (!OpenFolderAsPlaylist(root, true))
        return false;
    m_openType = 4;
    return true;
}

bool CPlayView::OpenBDA(int run)
{
    return DoOpenBDA(run);
}

bool CPlayView::OpenWDM(int run)
{
    return DoOpenWDM(run);
}

// Prepares the graph for a source that has no path. Only the result kOpenWithoutBuiltinDecoder
// leads to a second attempt, with the flag set; other failures go back to the caller at once.
HRESULT CPlayView::PrepareDeviceGraph()
{
    CSourceMedia source(L"", this);
    HRESULT hr = source.PrepareGraph(false);
    if (hr == kOpenWithoutBuiltinDecoder)
        hr = source.PrepareGraph(true);
    return hr;
}

// Common cleanup for a failed BDA or WDM open. It touches windows and the player, so both callers
// run it through OnViewThread.
void CPlayView::FailDeviceOpen(const CString& caption)
{
    SetCaption(caption);
    // The graph is reset while the player still exists, and the player is dropped after that.
    Director()->Reset();
    {
        // The lock covers only the drop. It is released before SetDisplayState, which then finds
        // no player to show or hide.
        ScopedLock guard(m_lock);
        DropPlayer();
    }
    SetDisplayState(kDisplayLogo);
}

bool CPlayView::DoOpenBDA(int run)
{
    if (GetPlayView() != this)
        return false;
    // With a BDA player already current the open counts as done: nothing is rebuilt and run is
    // ignored.
    if (dynamic_cast<BDAPlayer*>(m_player))
        return true;
    // The scope lasts until the function returns, so loading covers the graph work and the failure
    // path too. Without ownership the open gives up before it touches the current player.
    LoadingScope loading(m_loading);
    if (!loading.Owned())
        return false;
    BDAPlayer* player = nullptr;
    // The player is swapped on the view thread, and under m_lock, so that no holder of the lock
    // sees the change half done. The lambda fills the local player by reference, and the graph
    // steps below depend on it; a false result means it must not be used.
    if (!OnViewThread([&] {
            ResetForOpen();
            m_webCheck = 0;
            m_subtitleFile.clear();
            ScopedLock guard(m_lock);
            DropPlayer();
            m_player = player = new BDAPlayer;
        }))
        return false;
    HRESULT hr = PrepareDeviceGraph();
    // Each step runs only if the one before it succeeded, so hr holds the first failure for the
    // caption.
    if (SUCCEEDED(hr))
        hr = player->Open();
    if (SUCCEEDED(hr)) {
        Director()->RemoveUnconnectedFilters(false);
        // The windows and the notify message are handed over before Setup, the last step that can
        // fail.
        player->SetWindows(m_hWnd, m_renderWnd.m_hWnd);
        player->SetNotifyMessage(kMsgGraphEvent);
        hr = player->Setup(run != 0);
    }
    if (FAILED(hr)) {
        // The caption is built first because FailDeviceOpen drops the player that supplies the
        // device name.
        const CString caption = DeviceFailureCaption(player->GetDeviceName(), L"BDA", hr);
        OnViewThread([&] { FailDeviceOpen(caption); });
        return false;
    }
    m_openType = kOpenTypeBda;
    // SendMessage returns only after the handler has finished. The 1 is its start flag, which
    // makes OnMediaOpened run the player.
    SendMessage(kMsgMediaOpened, 1, 0);
    return true;
}

bool CPlayView::DoOpenWDM(int run)
{
    if (GetPlayView() != this)
        return false;
    std::wstring device;
    OvMMPlayer::Player::ReadOptionText(kDevicePage, kTvWdmDevice, &device);
    // Nothing configured yet: the capture device the Device page proposes.
    if (device.empty())
        device = FirstCaptureDeviceWithInput();
    // This test comes before the one for a current WDM player, so with no device found the result
    // is false even if such a player exists.
    if (device.empty())
        return false;
    if (dynamic_cast<WDMPlayer*>(m_player))
        return true;
    LoadingScope loading(m_loading);
    if (!loading.Owned())
        return false;
    WDMPlayer* player = nullptr;
    if (!OnViewThread([&] {
            ResetForOpen();
            m_webCheck = 0;
            m_subtitleFile.clear();
            ScopedLock guard(m_lock);
            DropPlayer();
            m_player = player = new WDMPlayer;
            // The names are set together with the new player, before BuildGraph runs on it.
            player->SetDeviceNames(device, L"");
        }))
        return false;
    HRESULT hr = PrepareDeviceGraph();
    if (SUCCEEDED(hr))
        hr = player->BuildGraph();
    if (SUCCEEDED(hr)) {
        player->SetWindows(m_hWnd, m_renderWnd.m_hWnd);
        player->SetNotifyMessage(kMsgGraphEvent);
        hr = player->Setup(run != 0);
    }
    if (FAILED(hr)) {
        const CString caption = DeviceFailureCaption(player->GetFriendlyName(), L"WDM", hr);
        OnViewThread([&] { FailDeviceOpen(caption); });
        return false;
    }
    m_openType = kOpenTypeWdm;
    SendMessage(kMsgMediaOpened, 1, 0);
    return true;
}

// Unlike the TV opens this prepares no device graph; the player makes its own window. Success
// needs both OnViewThread calls to run their work.
bool CPlayView::DoOpenFlash(const wchar_t* path, bool run)
{
    if (!path || GetPlayView() != this)
        return false;
    LoadingScope loading(m_loading);
    if (!loading.Owned())
        return false;
    const std::wstring name = FileNameOf(path);
    SWFPlayer* player = nullptr;
    if (!OnViewThread([&] {
            ResetForOpen();
            m_webCheck = 0;
            m_subtitleFile.clear();
            ScopedLock guard(m_lock);
            DropPlayer();
            m_player = player = new SWFPlayer(this, path);
        }))
        return false;
    // Stays false when the second call does not run or returns early, so only the last line of the
    // lambda reports success.
    bool opened = false;
    // Window creation, setup and cleanup all happen in one call on the view thread, which owns the
    // windows.
    OnViewThread([&] {
        CString caption;
        HRESULT hr = player->CreateFlashWindow();
        if (FAILED(hr)) {
            // E_NOINTERFACE is reported as a missing Flash control; for "intro.swf" the caption is
            // "Error: intro.swf, Shockwave Flash Control not installed".
            caption.Format(hr == E_NOINTERFACE ? L"Error: %s, Shockwave Flash Control not installed" : L"Error: %s",
                           name.c_str());
            SetCaption(caption);
            ScopedLock guard(m_lock);
            DropPlayer();
            return;
        }
        Director()->RemoveUnconnectedFilters(false);
        player->SetWindows(m_hWnd, m_renderWnd.m_hWnd);
        hr = player->Setup(run);
        if (FAILED(hr)) {
            caption.Format(L"Error: %s", name.c_str());
            SetCaption(caption);
            {
                // The inner block releases the lock before LayoutVideo runs.
                ScopedLock guard(m_lock);
                DropPlayer();
            }
            LayoutVideo();
            return;
        }
        // Path and caption are set before the message, so its handler already sees the new movie.
        // Here run decides whether the handler starts playback.
        m_mediaPath = path;
        SetCaption(name.c_str());
        SendMessage(kMsgMediaOpened, run ? 1 : 0, 0);
        LayoutVideo();
        opened = true;
    });
    return opened;
}
