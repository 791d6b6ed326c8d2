/*
 * Turns the common player calls into property writes and method calls on a hosted Flash control.
 * CreateFlashWindow has to succeed first, then Setup hands the control its movie, and after that
 * playing, seeking and reading go through the same window. A dispatch exception from the control
 * ends here as E_FAIL or as a zero reading, and the playing state changes after the control has
 * accepted a call.
 */
#include "player/playback/swf_player.h"

#include "framework/threading/singleton.h"
#include "framework/util/class_type_id.h"
#include "player/playback/flash_window.h"
#include "player/ui/script/script_manager.h"

#include <climits>
#include <cmath>
#include <new>

namespace OvMMPlayer::Player {

namespace {

constexpr DISPID kMovie = 102;
constexpr DISPID kFrameNum = 107;
constexpr DISPID kPlay = 112;
constexpr DISPID kStop = 113;
constexpr DISPID kTotalFrames = 124;
constexpr DISPID kStopPlay = 126;
constexpr UINT kFlashWindowId = 0xFF56;

}  // namespace

LONG SWFPlayer::TypeId()
{
    static const LONG id = NextClassTypeId();
    return id;
}

bool SWFPlayer::IsTypeOf(LONG typeId) const
{
    return typeId == TypeId() || Player::IsTypeOf(typeId);
}

SWFPlayer::SWFPlayer(CWnd* playView, const wchar_t* moviePath)
    : playView_(playView), moviePath_(moviePath ? moviePath : L"")
{}

SWFPlayer::~SWFPlayer()
{
    SWFPlayer::Close();
}

// A failed Create leaves flash_ set without a window, so the object is deleted whether or not
// there is a window to destroy. Clearing the pointer makes a second call, such as the
// destructor's, do nothing.
void SWFPlayer::Close()
{
    if (!flash_)
        return;
    if (flash_->IsWindow())
        flash_->DestroyWindow();
    delete flash_;
    flash_ = nullptr;
}

bool SWFPlayer::HasWindow() const
{
    return flash_ && flash_->IsWindow();
}

HRESULT SWFPlayer::CreateFlashWindow()
{
    flash_ = new (std::nothrow) CFlash;
    if (!flash_)
        return E_OUTOFMEMORY;
    const RECT start = {0, 0, 1, 1};
    if (!flash_->Create(L"Flash", WS_CHILD | WS_VISIBLE, start, playView_, kFlashWindowId))
        return E_NOINTERFACE;
    flash_->ShowWindow(SW_SHOW);
    RECT client = {};
    if (playView_)
        playView_->GetClientRect(&client);
    UpdateVideoPosition(client);
    return S_OK;
}

// The rectangle is kept even without a window, because the size getters answer from it. {20, 30,
// 220, 130} places the window at 20, 30 with a width of 200 and a height of 100.
HRESULT SWFPlayer::UpdateVideoPosition(const RECT& layout)
{
    layoutRect_ = layout;
    if (HasWindow())
        flash_->MoveWindow(layout.left, layout.top, layout.right - layout.left, layout.bottom - layout.top, TRUE);
    return S_OK;
}

SIZE SWFPlayer::GetNativeVideoSize()
{
    return {layoutRect_.right - layoutRect_.left, layoutRect_.bottom - layoutRect_.top};
}

SIZE SWFPlayer::GetDisplaySize()
{
    return GetNativeVideoSize();
}

HRESULT SWFPlayer::Setup(bool autoplay)
{
    if (!flash_)
        return E_FAIL;
    Stop();
    AdjustAudioSwitcher();
    GetNativeVideoSize();
    try {
        flash_->SetProperty(kMovie, VT_BSTR, moviePath_.c_str());
    } catch (COleDispatchException* e) {
        e->Delete();
        return E_FAIL;
    }
    // The owner is told after the movie was accepted, so a refused movie sends nothing.
    if (ownerWindow_)
        SendMessageW(ownerWindow_, 0x8C57, 0, 0);
    const HRESULT hr = autoplay ? Run() : S_OK;
    if (FAILED(hr))
        return hr;
    SetVideoVisible(true);
    OnSetupDone();
    Singleton<ScriptManager>::Instance()->CallFunction(L"ResetButtons");
    return hr;
}

HRESULT SWFPlayer::Call(DISPID method, int state)
{
    if (!HasWindow())
        return E_FAIL;
    try {
        flash_->InvokeHelper(method, DISPATCH_METHOD, VT_EMPTY, nullptr, VTS_NONE);
    } catch (COleDispatchException* e) {
        e->Delete();
        return E_FAIL;
    }
    state_ = state;
    return S_OK;
}

HRESULT SWFPlayer::Run()
{
    return Call(kPlay, kStateRunning);
}

HRESULT SWFPlayer::Pause()
{
    return Call(kStopPlay, kStatePaused);
}

HRESULT SWFPlayer::Stop()
{
    return Call(kStop, kStateStopped);
}

// The position is a frame number, and the cast drops the fraction: 12.7 seeks to frame 12. The
// range check has to come before it, since casting a value outside long is undefined.
HRESULT SWFPlayer::Seek(double seconds)
{
    if (!HasWindow())
        return E_FAIL;
    // Scripts and the overlay hand any number over.
    if (!std::isfinite(seconds) || seconds < 0 || seconds > LONG_MAX)
        return E_INVALIDARG;
    try {
        flash_->SetProperty(kFrameNum, VT_I4, static_cast<long>(seconds));
    } catch (COleDispatchException* e) {
        e->Delete();
        return E_FAIL;
    }
    return S_OK;
}

// Zero stands for a missing window or a refused read as well as for a real zero.
double SWFPlayer::ReadInteger(DISPID property)
{
    if (!HasWindow())
        return 0;
    long value = 0;
    try {
        flash_->GetProperty(property, VT_I4, &value);
    } catch (COleDispatchException* e) {
        e->Delete();
        return 0;
    }
    return static_cast<double>(value);
}

double SWFPlayer::GetPosition()
{
    return ReadInteger(kFrameNum);
}

double SWFPlayer::GetStopTime()
{
    return ReadInteger(kTotalFrames);
}

double SWFPlayer::GetDuration()
{
    return ReadInteger(kTotalFrames);
}

}  // namespace OvMMPlayer::Player
