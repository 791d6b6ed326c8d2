// Opening media: the entry points, the threaded open and the synchronous
// file open that builds the graph and sets the player up.
#include "player/app/play_view.h"

#include "framework/dshow/media_queries.h"
#include "framework/dshow/ovs_class_ids.h"
#include "framework/files/path_parts.h"
#include "framework/system/folders.h"
#include "framework/threading/singleton.h"
#include "framework/ui/caption.h"
#include "player/app/loading_thread.h"
#include "player/app/play_view_loading_scope.h"
#include "player/app/runtime_bindings.h"
#include "player/app/view_options.h"
#include "player/graph/filter_director.h"
#include "player/graph/source_media.h"
#include "player/graph/media_kind.h"
#include "player/playback/dvd_player.h"
#include "player/playback/player.h"
#include "player/playback/player_neighbours.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/values.h"

using KW::System::Threading::Sync::ScopedLock;
using OvMMPlayer::Option::PageGeneral;
using OvMMPlayer::Player::Director;
using OvMMPlayer::Player::Player;
using OvMMPlayer::Util::FilterDirector;

namespace {

bool IsFlashMovie(const wchar_t* path)
{
    const wchar_t* dot = wcsrchr(path, L'.');
    return dot && _wcsicmp(dot, L".swf") == 0 && ProbeMediaKind(kMediaKindSwf, path);
}

}  // namespace

void CPlayView::DropPlayer()
{
    ScopedLock guard(m_lock);
    // The mixer bitmap belongs to the renderer that goes with the player.
    DetachOverlayBitmap();
    delete m_player;
    m_player = nullptr;
}

void CPlayView::ClosePlayerForOpen()
{
    ScopedLock guard(m_lock);
    if (m_player) {
        m_playerHandler.OnStopped(false);
        m_player->Stop();
        m_player->SetVideoVisible(false);
    }
    DropPlayer();
}

bool CPlayView::OpenFile(const wchar_t* path, bool webCheck)
{
    if (IsLoading() || !path)
        return false;
    if (IsFlashMovie(path))
        return DoOpenFlash(path, true);
    ScopedLock guard(m_lock);
    ClosePlayerForOpen();
    if (OptionOn(0, PageGeneral::kLoadWorkThread) && m_loadingThread && !IsOverlayRunning()) {
        auto request = std::make_unique<LoadRequest>();
        request->kind = 1;
        request->path = path;
        request->openFlag = webCheck ? 1 : 0;
        return m_loadingThread->Post(std::move(request));
    }
    return DoOpenFile(path, webCheck);
}

bool CPlayView::OpenDVD(const wchar_t* folder)
{
    if (IsLoading())
        return false;
    ScopedLock guard(m_lock);
    ClosePlayerForOpen();
    if (OptionOn(0, PageGeneral::kLoadWorkThread) && m_loadingThread && !IsOverlayRunning()) {
        auto request = std::make_unique<LoadRequest>();
        request->kind = 3;
        request->path = folder ? folder : L"";
        return m_loadingThread->Post(std::move(request));
    }
    return DoOpenDVD(folder);
}

bool CPlayView::OpenPlayListFile(const wchar_t* path, bool play)
{
    // Refused before reading: playlists are small.
    if (!path || GetFileSize64(path) > 0x100000)
        return false;
    if (!m_playList || !m_playList->LoadPlaylistFile(path))
        return false;
    return !play || m_playList->PlayItem(0, true);
}

void CPlayView::ResetForOpen()
{
    m_mediaFileSize = 0;
    m_mediaHash.clear();
    SetCaption(L"");
    if (m_hWnd)
        UpdateWindow();
    Close(false);
}

bool CPlayView::OnViewThread(const std::function<void()>& work)
{
    if (m_viewThread.IsOwnThread()) {
        work();
        return true;
    }
    bool ran = false;
    m_viewThread.Send([&] {
        if (m_loadingThread && m_loadingThread->IsCancelled())
            return;
        work();
        ran = true;
    });
    return ran;
}

bool CPlayView::DoOpenFile(const wchar_t* path, bool webCheck)
{
    if (!path || GetPlayView() != this)
        return false;
    LoadingScope loading(m_loading);
    if (!loading.Owned())
        return false;
    // The old media closes and the new player comes in as one step of the
    // view's thread.
    const bool handedOver = OnViewThread([&] {
        ResetForOpen();
        m_mediaFile.Open(path);
        ScopedLock guard(m_lock);
        DropPlayer();
        m_player = new Player;
        m_openType = 1;
    });
    if (!handedOver)
        return false;

    CSourceMedia source(path, this);
    HRESULT hr = source.OpenFile(false);
    if (hr == kOpenWithoutBuiltinDecoder)
        hr = source.OpenFile(true);
    hr = source.RenderWithSystemGraph();

    // A source that is the DVD navigator plays through the DVD player.
    if (SUCCEEDED(hr))
        if (CComQIPtr<IDvdControl2, &IID_IDvdControl2> dvd = Director()->GetSourceFilter().p)
            OnViewThread([&] {
                ScopedLock guard(m_lock);
                DropPlayer();
                m_player = new OvMMPlayer::Player::DVDPlayer;
                m_openType = 3;
            });
    if (SUCCEEDED(hr) && m_player->GetKeyFrameCount() == 0) {
        CComPtr<IBaseFilter> filter = Director()->GetSourceFilter();
        CLSID clsid = {};
        // The splitter library's AVI source reads its key frames itself.
        if (filter && SUCCEEDED(filter->GetClassID(&clsid)) && clsid != CLSID_MorvaAviSource)
            m_player->LoadKeyFrames(filter, false);
    }
    // The program is ending: an open on the loading thread stops here.
    if (m_loadingThread && m_loadingThread->IsCancelled() && ::GetCurrentThreadId() == m_loadingThread->m_nThreadID)
        hr = E_ABORT;
    const std::wstring name = FileNameOf(path);
    if (FAILED(hr)) {
        OnViewThread([&] {
            Director()->RemoveUnconnectedFilters(false);
            SetCaption((L"Error: " + name).c_str());
            // A player that never set up takes no layout.
            DropPlayer();
            SetDisplayState(kDisplayLogo);
        });
        return false;
    }

    m_player->SetWindows(m_hWnd, m_renderWnd.m_hWnd);
    m_player->SetNotifyMessage(kMsgGraphEvent);
    Director()->RemoveUnconnectedFilters(false);
    if (FAILED(m_player->Setup(false))) {
        OnViewThread([&] {
            Director()->Reset();
            SetCaption(L"");
            DropPlayer();
        });
        return false;
    }

    m_playerHandler.AutoLoadSubtitle(path);
    const LONGLONG fileSize = GetFileSize64(path);
    const auto hash = MediaHashString(path);
    const SubtitleState subtitles = ReadSubtitleState();
    // The view thread reads these while it runs: they change only there. A
    // disc shows its path (its file name says little); the playlist's row in
    // the caption is read there too.
    OnViewThread([&] {
        m_mediaPath = path;
        m_mediaFileSize = fileSize;
        m_mediaHash = hash;
        SetCaption(IsDVDPlayer() ? CString(path) : ComposeCaption(subtitles));
        m_subtitleFile = subtitles.fromFile ? subtitles.file : std::wstring();
        m_webCheck = webCheck ? 1 : 0;
    });

    // What a crash report says of the media: build, file name and size, and
    // the filters that played it.
    const CrashHandlerBinding& crash = GetCrashHandlerBinding();
    if (crash.IsBound()) {
        CString text;
        text.Format(L"%s\r\n%s|%I64d", FormatBuildNumber(GetBuildNumber()).GetString(), name.c_str(), fileSize);
        text += L"\r\n\r\n";
        text += GetGraphFilterNames(Director()->GetGraph());
        crash.SetAdditionalInfo(text);
    }
    SendMessage(kMsgMediaOpened, 1, 0);
    return true;
}
