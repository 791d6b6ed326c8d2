// Opening an address: a Flash movie by its extension or its content type,
// else the address road of the source builders on the loading thread.
#include "player/app/play_view.h"

#include "framework/text/plain_text.h"
#include "framework/threading/singleton.h"
#include "player/app/loading_thread.h"
#include "player/app/play_view_loading_scope.h"
#include "player/graph/filter_director.h"
#include "player/graph/source_media.h"
#include "player/playback/player.h"
#include "player/playback/player_neighbours.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/values.h"
#include "player/web/web_client.h"

using KW::System::Threading::Sync::ScopedLock;
using OvMMPlayer::Player::Director;
using OvMMPlayer::Util::FilterDirector;

namespace {

// Passed to the content type query, which runs on the caller's thread before any lock is taken.
constexpr int kContentTypeWaitMs = 5000;

// Only the text after the last dot counts, in either letter case. "movie.SWF" passes;
// "movie.swf?id=1" compares ".swf?id=1" and fails, so such an address is left to the content type
// check.
bool HasSwfExtension(const wchar_t* address)
{
    const wchar_t* dot = wcsrchr(address, L'.');
    return dot && _wcsicmp(dot, L".swf") == 0;
}

// The address's last path part, trailing slashes left out.
std::wstring LastPart(std::wstring address)
{
    // "shows/clip/" gives "clip"; an address made of slashes alone ends up empty.
    while (!address.empty() && address.back() == L'/')
        address.pop_back();
    const size_t slash = address.find_last_of(L"/\\");
    return slash == std::wstring::npos ? address : address.substr(slash + 1);
}

}  // namespace

bool CPlayView::OpenURL(const wchar_t* address)
{
    if (IsLoading() || !address)
        return false;
    // A failed Flash opening doesn't end the call: the address goes on to the next check and at
    // last to the ordinary road.
    if (HasSwfExtension(address) && DoOpenFlash(address, true))
        return true;
    if (_wcsicmp(OvMMPlayer::Web::WebGetContentType(address, nullptr, nullptr, kContentTypeWaitMs).c_str(),
                 L"application/x-shockwave-flash") == 0 &&
        DoOpenFlash(address, true))
        return true;
    // Taken only after the content type query, so a slow server doesn't hold up others waiting for
    // the lock. It is held to the end, also across a direct DoOpenURL.
    ScopedLock guard(m_lock);
    ClosePlayerForOpen();
    auto* thread = dynamic_cast<OvMMPlayer::Option::ValueBool*>(
        OvMMPlayer::Option::GetOptionValue(0, OvMMPlayer::Option::PageGeneral::kLoadWorkThread));
    // A missing option, or one that isn't a bool, leaves the pointer null and the address is
    // opened directly.
    if (thread && thread->Get() && m_loadingThread && !IsOverlayRunning()) {
        auto request = std::make_unique<LoadRequest>();
        request->kind = 2;
        request->path = address;
        return m_loadingThread->Post(std::move(request));
    }
    return DoOpenURL(address);
}

// Does the opening for OpenURL on whichever thread calls it. The steps that replace the player go
// through OnViewThread, while the source building runs right here.
bool CPlayView::DoOpenURL(const wchar_t* address)
{
    if (!address || GetPlayView() != this)
        return false;
    LoadingScope loading(m_loading);
    if (!loading.Owned())
        return false;
    const std::wstring url = Trim(address ? address : L"");
    // The old player is dropped and the new one stored under one hold of m_lock, so no other
    // holder sees the gap between them.
    if (!OnViewThread([&] {
            m_webCheck = 0;
            m_subtitleFile.clear();
            ResetForOpen();
            ScopedLock guard(m_lock);
            DropPlayer();
            m_player = new OvMMPlayer::Player::Player;
        }))
        return false;
    CSourceMedia source(url.c_str(), this);
    // Only the one special result leads to a second try with the flag turned over; other failures
    // go straight to the graph below.
    HRESULT hr = source.OpenUrl(false);
    if (hr == kOpenWithoutBuiltinDecoder)
        hr = source.OpenUrl(true);
    // Last resort: the graph itself tries to render the address. Without a graph, hr keeps the
    // earlier failure.
    if (FAILED(hr))
        if (CComPtr<IGraphBuilder2> graph = Director()->GetGraph())
            hr = graph->RenderFile(url.c_str(), nullptr);
    const std::wstring name = LastPart(url);
    if (FAILED(hr)) {
        OnViewThread([&] {
            Director()->Reset();
            SetCaption((L"Error: " + name).c_str());
            DropPlayer();
            SetDisplayState(kDisplayLogo);
        });
        return false;
    }
    Director()->RemoveUnconnectedFilters(false);
    m_player->SetWindows(m_hWnd, m_renderWnd.m_hWnd);
    m_player->SetNotifyMessage(kMsgGraphEvent);
    if (FAILED(m_player->Setup(true))) {
        OnViewThread([&] {
            SetCaption(L"");
            DropPlayer();
        });
        return false;
    }
    // Recorded only once Setup has succeeded.
    m_openType = 2;
    m_mediaPath = url;
    SetCaption(name.c_str());
    // SendMessage returns after the view has handled it, so true is reported only after that.
    SendMessage(kMsgMediaOpened, 1, 0);
    return true;
}
