/*
 * Controls playback of one medium on a DirectShow filter graph that the graph director has built.
 * The constructor copies the source's key-frame table; Setup then fetches the graph, binds the
 * renderer to the windows and may start it, so SetWindows and SetNotifyMessage have to come before
 * Setup. The transport methods query the graph for the interface they need and record successful
 * changes in state_, which Run and Seek consult. Seek joins the key-frame table, the frame
 * duration and the current position. Close undoes the binding while the graph is still held, then
 * drops the graph and the table.
 */
#include "player/playback/player.h"

#include "framework/dshow/graph_utils.h"
#include "framework/threading/singleton.h"
#include "framework/util/class_type_id.h"
#include "player/graph/filter_director.h"
#include "player/playback/graph_rate.h"
#include "player/playback/player_interfaces.h"
#include "player/playback/player_neighbours.h"
#include "player/playback/renderer_video_window.h"
#include "player/settings/page_index.h"
#include "player/ui/script/script_manager.h"
#include "splitters/base/interfaces.h"
#include "framework/dshow/ovs_class_ids.h"

#include <control.h>
#include <dvdmedia.h>
#include <mfidl.h>
#include <uuids.h>

#include <cmath>
#include <new>

namespace OvMMPlayer::Player {

namespace {

using OvMMPlayer::Option::kSeekTimePage;
constexpr int kMoveKeyFrameUnit = 4;
constexpr double kNoStopTime = 31536000.0;  // 365 days

// A null object and a refused interface both give a null pointer, so callers test the result
// alone. The returned pointer owns the reference that QueryInterface added.
template <class T>
CComPtr<T> Query(IUnknown* object, const IID& iid)
{
    CComPtr<T> result;
    if (object)
        object->QueryInterface(iid, reinterpret_cast<void**>(&result));
    return result;
}

// The stream-buffer source's seeking, when the source is one.
CComPtr<IMediaSeeking> StreamBufferSeeking()
{
    // IStreamBufferMediaSeeking derives from IMediaSeeking, so a pointer obtained under its IID
    // can be called through the base type.
    return Query<IMediaSeeking>(Director()->GetSourceFilter(), IID_IStreamBufferMediaSeeking);
}

// The integer division cuts to whole milliseconds before the conversion: 12345678 becomes 1234 ms
// and then 1.234 s.
double HundredNsToSeconds(LONGLONG value)
{
    return static_cast<double>(value / 10000) / 1000.0;
}

}  // namespace

// Works in whatever unit the table has, media time or frame numbers, as long as the time is in the
// same one. Time 0 and an empty table hand the time back unchanged. In {0, 100, 200, 300}, time
// 150 ends with lo at 100 and hi at 200, so backward gives 100 and forward gives 200.
LONGLONG FindNearestKeyFrame(LONGLONG time, int direction, const LONGLONG* table, int count)
{
    if (count <= 0 || !table || time == 0)
        return time;
    if (count == 1)
        return table[0];
    int lo = 0;
    int hi = count - 1;
    // Narrows to two neighbouring entries. Stopping at a distance of one keeps lo and hi distinct,
    // and both stay valid indexes because count is at least 2 here.
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (table[mid] >= time)
            hi = mid;
        else
            lo = mid;
    }
    if (direction < 0) {
        // Backward: the last key frame at or before the time, also beyond the
        // table's end; exactly onto a key frame stays there.
        if (table[hi] <= time)
            return table[hi];
        return table[lo];
    }
    // For a time beyond the last entry hi has not moved from the end, so a forward search gives
    // the last key frame.
    return table[hi];
}

LONG Player::TypeId()
{
    // The static local draws the id on the first call and keeps it for the rest of the run.
    static const LONG id = NextClassTypeId();
    return id;
}

bool Player::IsTypeOf(LONG typeId) const
{
    return typeId == TypeId();
}

// Reads the table before Setup has run, so the director must already hold the source filter. A
// source without IKeyFrameInfo leaves the table empty, and Seek then goes through IMediaPosition.
Player::Player()
{
    if (CComPtr<IBaseFilter> source = Director()->GetSourceFilter())
        if (CComPtr<IKeyFrameInfo> info = Query<IKeyFrameInfo>(source, __uuidof(IKeyFrameInfo)))
            LoadKeyFrames(info, false);
}

Player::~Player()
{
    // The qualified name states what happens in a destructor anyway: the subclass part is gone, so
    // an overriding Close would not be reached.
    Player::Close();
    ReleaseRendering();
    graph_.Release();
}

void Player::ReleaseRendering()
{
    displayControl_.Release();
    presenter_.Release();
    aspectRenderer_.Release();
}

// The window is found through the graph and therefore has to be detached before graph_ is
// released. It is hidden before it loses its owner, since an ownerless video window would
// otherwise show up as a window of its own on the desktop.
void Player::Close()
{
    Stop();
    if (CComPtr<IVideoWindow> window = RendererVideoWindow(graph_.p)) {
        window->put_Visible(0);
        window->put_MessageDrain(0);
        window->put_Owner(0);
    }
    // Mirrors BindRendering, which gives the display control a window under this same condition.
    if (displayControl_ && !presenter_)
        displayControl_->SetVideoWindow(nullptr);
    ReleaseRendering();
    graph_.Release();
    ClearKeyFrames();
}

void Player::SetWindows(HWND owner, HWND video)
{
    ownerWindow_ = owner;
    videoWindow_ = video;
}

// Stops the graph of an earlier set-up before replacing it. Returns E_FAIL without a graph from
// the director; otherwise the result is that of Run, or S_OK without autoplay.
HRESULT Player::Setup(bool autoplay)
{
    Stop();
    CComPtr<IGraphBuilder2> graph = Director()->GetGraph();
    if (!graph)
        return E_FAIL;
    graph_ = graph;
    BindRendering(true);

    Singleton<ScriptManager>::Instance()->CallFunction(L"ResetButtons");
    if (ownerWindow_)
        SendMessageW(ownerWindow_, 0x8C57, 0, 0);

    // The result is kept rather than returned at once, so a graph that refuses to run still gets
    // its video shown and OnSetupDone called.
    const HRESULT hr = autoplay ? Run() : S_OK;
    SetVideoVisible(true);
    OnSetupDone();
    return hr;
}

// Derives everything from graph_ and the director, starting from released interfaces so nothing of
// an earlier graph survives. The size checks come last because GetNativeVideoSize works on the
// interfaces bound here.
void Player::BindRendering(bool hideVideo)
{
    ReleaseRendering();
    audioOnly_ = false;

    CComPtr<IVideoWindow> window = RendererVideoWindow(graph_.p);
    QIMediaEventEx events = graph_.p;

    CComPtr<IUnknown> presenter = Director()->GetAllocatorPresenter();
    presenter_ = Query<ISubtitlePresenter>(presenter, IID_ISubtitlePresenter);
    displayControl_ = Query<IMFVideoDisplayControl>(presenter, IID_VideoDisplayControl);
    // Without a display control from the presenter, the video renderer itself is asked through its
    // service interface, which is how the Enhanced Video Renderer offers one.
    if (!displayControl_)
        if (CComPtr<IMFGetService> service = Query<IMFGetService>(Director()->GetVideoRenderer(), IID_GetService))
            service->GetService(kVideoRenderService, IID_VideoDisplayControl,
                                reinterpret_cast<void**>(&displayControl_));

    // With a presenter the display control is left as it is. Without one it needs both the window
    // and a destination rectangle; the null source rectangle keeps the source part unchanged.
    if (displayControl_ && !presenter_) {
        displayControl_->SetVideoWindow(videoWindow_);
        RECT client = {};
        GetClientRect(videoWindow_, &client);
        displayControl_->SetVideoPosition(nullptr, &client);
    }
    // Graph events arrive as posted messages with this number, so ownerWindow_ and notifyMessage_
    // must have been set by now.
    if (events)
        events->SetNotifyWindow(reinterpret_cast<OAHWND>(ownerWindow_), notifyMessage_, 0);
    if (window) {
        window->put_MessageDrain(reinterpret_cast<OAHWND>(ownerWindow_));
        window->put_Owner(reinterpret_cast<OAHWND>(ownerWindow_));
        window->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    }
    if (hideVideo)
        SetVideoVisible(false);
    AdjustAudioSwitcher();

    // The size is sought in three steps, each tried if the one before left a zero side: the
    // player's own answer, the connected video type, then the renderer window's width and height.
    SIZE size = GetNativeVideoSize();
    if (size.cx == 0 || size.cy == 0) {
        long w = 0, h = 0;
        if (SUCCEEDED(GetConnectedVideoSize(graph_, &w, &h))) {
            size.cx = w;
            size.cy = h;
        }
    }
    if (size.cx == 0 || size.cy == 0) {
        long w = 0, h = 0;
        if (window && SUCCEEDED(window->get_Width(&w)) && SUCCEEDED(window->get_Height(&h))) {
            size.cx = w;
            size.cy = h;
        }
    }
    // No step found a picture, so the medium counts as audio only. The video interfaces are
    // dropped, which turns RepaintVideo and SetOverlayRect into calls without effect.
    if (size.cx == 0 || size.cy == 0) {
        audioOnly_ = true;
        presenter_.Release();
        displayControl_.Release();
    }
}

HRESULT Player::Run()
{
    // A running graph is not told to run again. SetRate relies on Stop having changed state_, as
    // its later Run would otherwise end here.
    if (state_ == kStateRunning)
        return S_OK;
    QIMediaControl control = graph_.p;
    if (!control)
        return E_NOINTERFACE;
    const HRESULT hr = control->Run();
    // S_FALSE, which a graph returns while filters are still getting ready, also counts as
    // running.
    if (SUCCEEDED(hr))
        state_ = kStateRunning;
    return hr;
}

HRESULT Player::Pause()
{
    QIMediaControl control = graph_.p;
    if (!control)
        return E_NOINTERFACE;
    // The graph's own error code is replaced, so callers see E_NOINTERFACE for a missing interface
    // and for a refused pause alike.
    if (FAILED(control->Pause()))
        return E_NOINTERFACE;
    state_ = kStatePaused;
    return S_OK;
}

HRESULT Player::Resume()
{
    return Run();
}

HRESULT Player::Stop()
{
    QIMediaControl control = graph_.p;
    if (!control)
        return E_NOINTERFACE;
    const HRESULT hr = control->Stop();
    if (SUCCEEDED(hr))
        state_ = kStateStopped;
    return hr;
}

int Player::GetState()
{
    return state_;
}

// Tries an exact jump onto an entry of the key-frame table first and falls back to IMediaPosition
// when a precondition is missing or the jump fails. A stopped player refuses to seek.
HRESULT Player::Seek(double seconds)
{
    if (GetState() == kStateStopped)
        return E_FAIL;
    // Scripts and the overlay hand any number over: it is bounded before any
    // conversion to whole units.
    if (!std::isfinite(seconds))
        return E_INVALIDARG;
    // A duration of 0 means unknown and sets no upper limit. Otherwise 130 s in a 120 s medium
    // becomes 120, and negative values become 0.
    const double duration = GetDuration();
    if (duration > 0 && seconds > duration)
        seconds = duration;
    if (seconds < 0)
        seconds = 0;
    int moveKeyFrameUnit = 0;
    ReadOptionNumber(kSeekTimePage, kMoveKeyFrameUnit, &moveKeyFrameUnit);
    const bool snap = moveKeyFrameUnit != 0;
    CComPtr<IKeyFrameSetting> setting =
        Query<IKeyFrameSetting>(Director()->GetSourceFilter(), __uuidof(IKeyFrameSetting));

    QIMediaSeeking seeking = graph_.p;
    // The format follows the unit in which LoadKeyFrames got the table, because the target is
    // compared with its entries.
    const GUID& format = keyFramesAreTimes_ ? TIME_FORMAT_MEDIA_TIME : TIME_FORMAT_FRAME;
    DWORD caps = 0;
    if (keyFrames_ && keyFrameCount_ > 0 && seeking && !FAILED(seeking->IsFormatSupported(&format)) &&
        SUCCEEDED(seeking->GetCapabilities(&caps)) && (caps & AM_SEEKING_CanSeekAbsolute) && snap) {
        bool usable = true;
        // Cut to whole milliseconds, then in 100 ns units: 12.3456 s gives 12345 ms and 123450000.
        LONGLONG target = static_cast<LONGLONG>(seconds * 1000.0) * 10000;
        // Wine's filter graph refuses TIME_FORMAT_FRAME for SetTimeFormat, yet
        // answers ConvertTimeFormat to frames with S_OK and 0. A graph that
        // cannot be set to frames converts with the frame duration and is
        // sought in media time.
        bool graphFrames = false;
        // A trial: the format is set to frames and straight back, so the calls until SetPositions
        // still find the graph in media time.
        if (!keyFramesAreTimes_ && SUCCEEDED(seeking->SetTimeFormat(&TIME_FORMAT_FRAME))) {
            graphFrames = true;
            seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
        }
        // Hides the outer duration: that one is the medium's length in seconds, this one the
        // length of a frame in 100 ns units.
        const LONGLONG duration = keyFramesAreTimes_ ? 0 : GetFrameDuration();
        if (!keyFramesAreTimes_) {
            LONGLONG frames = 0;
            if (graphFrames &&
                SUCCEEDED(seeking->ConvertTimeFormat(&frames, &TIME_FORMAT_FRAME, target, &TIME_FORMAT_MEDIA_TIME)))
                target = frames;
            else if (duration > 0)
                target = target / duration;
            else
                usable = false;
        }
        if (usable) {
            // The direction comes from the requested time, not from the table. A request for the
            // current position counts as backward.
            const int direction = seconds > GetPosition() ? 1 : -1;
            target = FindNearestKeyFrame(target, direction, keyFrames_, keyFrameCount_);
            // Back to media time for a graph that cannot be set to frames: key frame 120 at 400000
            // units each is 48000000, or 4.8 s.
            if (!keyFramesAreTimes_ && !graphFrames)
                target = target * duration;
            if (setting)
                setting->SetKeyFrameSeek(0);
            // SetPositions reads the target in the graph's current format, so frames are switched
            // on around this one call and off again whether it succeeds or not.
            if (graphFrames)
                seeking->SetTimeFormat(&TIME_FORMAT_FRAME);
            const HRESULT hr = seeking->SetPositions(
                &target, AM_SEEKING_AbsolutePositioning | AM_SEEKING_SeekToKeyFrame, nullptr, AM_SEEKING_NoPositioning);
            if (graphFrames)
                seeking->SetTimeFormat(&TIME_FORMAT_MEDIA_TIME);
            if (SUCCEEDED(hr))
                return hr;
        }
    }

    // Reached without a usable table or after a failed jump. The source now receives the snap
    // option and the direction, both before the position call that they are meant to affect.
    if (setting) {
        setting->SetKeyFrameSeek(snap ? 1 : 0);
        setting->SetSeekDirection(seconds > GetPosition() ? 1 : -1);
    }
    QIMediaPosition position = graph_.p;
    if (!position)
        return E_NOTIMPL;
    return position->put_CurrentPosition(seconds);
}

// Without the video transform the rate is set on the graph as it is. With it, the graph is
// stopped, put back at its position, given the rate and run again. rate_ changes only when a rate
// call succeeded.
HRESULT Player::SetRate(double rate)
{
    if (QIMediaSeeking seeking = graph_.p) {
        if (!FindFilterByClsid(ovavf::CLSID_VideoTransform, graph_)) {
            // The graph's answer goes back: a refused rate is no success.
            const HRESULT hr = SetGraphRate(graph_, seeking, rate);
            if (SUCCEEDED(hr))
                rate_ = rate;
            return hr;
        }
        // The position is read before Stop, so that the graph can be set to the same place again.
        LONGLONG current = 0;
        if (SUCCEEDED(seeking->GetCurrentPosition(&current))) {
            Stop();
            seeking->SetPositions(&current, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
            if (FindFilterByClsid(CLSID_MorvaAviSource, graph_))
                if (CComPtr<IKeyFrameSetting> setting =
                        Query<IKeyFrameSetting>(Director()->GetSourceFilter(), __uuidof(IKeyFrameSetting))) {
                    setting->ClearSeekMoved();
                    setting->SetKeyFrameSeek(1);
                    setting->SetSeekDirection(1);
                }
            const HRESULT hr = SetGraphRate(graph_, seeking, rate);
            if (SUCCEEDED(hr)) {
                rate_ = rate;
                Run();
                return hr;
            }
        }
    }
    // Reached when the graph has no seeking interface, gave no position or refused the rate.
    // IMediaPosition comes next, then the stream-buffer source.
    QIMediaPosition position = graph_.p;
    HRESULT hr = E_FAIL;
    if (position) {
        hr = SetGraphRate(graph_, position.p, rate);
        if (FAILED(hr))
            if (CComPtr<IMediaSeeking> buffer = StreamBufferSeeking())
                hr = buffer->SetRate(rate);
        if (SUCCEEDED(hr))
            rate_ = rate;
    }
    // The graph may have been stopped above, so it is started whether or not the rate was
    // accepted. The caller gets the rate's result, not that of Run.
    Run();
    return hr;
}

// In seconds. 0 stands both for the start and for no answer from the graph or the stream-buffer
// source.
double Player::GetPosition()
{
    QIMediaPosition position = graph_.p;
    if (!position)
        return 0;
    REFTIME now = 0;
    if (SUCCEEDED(position->get_CurrentPosition(&now)))
        return now;
    LONGLONG current = 0, stop = 0;
    if (CComPtr<IMediaSeeking> buffer = StreamBufferSeeking())
        if (SUCCEEDED(buffer->GetPositions(&current, &stop)))
            return HundredNsToSeconds(current);
    return 0;
}

// In seconds, with the same fallback as GetPosition. Seek takes the 0 of a failed query as an
// unknown length.
double Player::GetDuration()
{
    QIMediaPosition position = graph_.p;
    if (!position)
        return 0;
    REFTIME length = 0;
    if (SUCCEEDED(position->get_Duration(&length)))
        return length;
    LONGLONG duration = 0;
    if (CComPtr<IMediaSeeking> buffer = StreamBufferSeeking())
        if (SUCCEEDED(buffer->GetDuration(&duration)))
            return HundredNsToSeconds(duration);
    return 0;
}

double Player::GetStopTime()
{
    QIMediaPosition position = graph_.p;
    if (!position)
        return 0;
    REFTIME stop = 0;
    if (FAILED(position->get_StopTime(&stop))) {
        stop = 0;
        LONGLONG current = 0, end = 0;
        if (CComPtr<IMediaSeeking> buffer = StreamBufferSeeking())
            if (SUCCEEDED(buffer->GetPositions(&current, &end)))
                stop = HundredNsToSeconds(end);
    }
    // A stop time above 365 days is taken as no stop time at all, and the medium's length is given
    // instead.
    if (stop > kNoStopTime)
        return GetDuration();
    return stop;
}

// Maps a percentage to hundredths of a decibel: 100 gives 0, 50 gives about -1505, 10 gives -5000,
// and 1 or less gives -10000, which is silence.
HRESULT Player::SetVolume(int percent)
{
    QIBasicAudio audio = graph_.p;
    if (!audio)
        return E_FAIL;
    // Clamped before the conversion: log10(0) is minus infinity.
    double level = (std::log10(static_cast<double>(percent)) - 2.0) * 5000.0;
    // The negated comparison also catches the NaN that log10 yields for a negative percentage; a
    // plain "less than" test would let it through to the cast.
    if (!(level > -10000.0))
        level = -10000.0;
    else if (level > 0.0)
        level = 0.0;
    return audio->put_Volume(static_cast<long>(level));
}

// The inverse of SetVolume: level -1505 gives 50.003 and, cut, 50. An audible or silent graph
// answers 1 to 100, so 0 tells that no level could be read.
int Player::GetVolume()
{
    QIBasicAudio audio = graph_.p;
    long level = 0;
    if (!audio || FAILED(audio->get_Volume(&level)))
        return 0;
    double percent = std::pow(10.0, level / 5000.0 + 2.0);
    if (percent > 100.0)
        percent = 100.0;
    if (!(percent >= 1.0))
        percent = 1.0;
    return static_cast<int>(percent);
}

HRESULT Player::SetMute(bool mute)
{
    if (mute) {
        savedVolume_ = GetVolume();
        return SetVolume(0);
    }
    // savedVolume_ starts at 100, so unmuting a player that was not muted before sets full volume.
    return SetVolume(savedVolume_);
}

HRESULT Player::AdjustAudioSwitcher()
{
    // Our switcher keeps no per-source mode: answering IBrokenFile changes nothing there.
    CComPtr<IBrokenFile> broken = Query<IBrokenFile>(Director()->GetSourceFilter(), __uuidof(IBrokenFile));
    (void)broken;
    // BindRendering ignores this result, so the failure code does not stop a set-up.
    return E_FAIL;
}

// A hook for subclasses, called at the end of Setup after a failed Run too. Setup ignores what it
// returns.
HRESULT Player::OnSetupDone()
{
    return S_OK;
}

// Replaces the table; after a failure it is empty, because the old one is cleared first. Frame
// numbers are asked for only when preferred, and media time serves when they are refused.
bool Player::LoadKeyFrames(IUnknown* keyFrameInfo, bool preferFrameNumbers)
{
    ClearKeyFrames();
    CComPtr<IKeyFrameInfo> info = Query<IKeyFrameInfo>(keyFrameInfo, __uuidof(IKeyFrameInfo));
    if (!info)
        return false;
    UINT count = 0;
    if (FAILED(info->CountKeyFrames(&count)) || count == 0)
        return false;
    LONGLONG* table = new (std::nothrow) LONGLONG[count];
    if (!table)
        return false;
    UINT listed = count;
    bool times = true;
    HRESULT hr = E_FAIL;
    if (preferFrameNumbers) {
        hr = info->ListKeyFrames(&TIME_FORMAT_FRAME, table, &listed);
        times = FAILED(hr);
    }
    if (FAILED(hr)) {
        // The refused call may have changed the in-out count, so it is set to the array's capacity
        // again.
        listed = count;
        hr = info->ListKeyFrames(&TIME_FORMAT_MEDIA_TIME, table, &listed);
    }
    if (FAILED(hr)) {
        delete[] table;
        return false;
    }
    // From here the player owns the array, and ClearKeyFrames frees it.
    keyFrames_ = table;
    // Keeps the count within the allocated array even if the source reports more entries than it
    // announced.
    keyFrameCount_ = static_cast<int>(listed > count ? count : listed);
    keyFramesAreTimes_ = times;
    return true;
}

void Player::ClearKeyFrames()
{
    delete[] keyFrames_;
    keyFrames_ = nullptr;
    keyFrameCount_ = 0;
    keyFramesAreTimes_ = true;
    // The cached frame duration goes with the table, so the next medium is measured anew.
    frameDuration_ = 0;
}

// In 100 ns units, 400000 at 25 frames per second. A found value is cached until ClearKeyFrames; 0
// is not, so a later call on a connected graph tries again.
LONGLONG Player::GetFrameDuration()
{
    if (frameDuration_ > 0)
        return frameDuration_;
    double seconds = 0;
    if (QIBasicVideo basic = graph_.p) {
        REFTIME perFrame = 0;
        if (SUCCEEDED(basic->get_AvgTimePerFrame(&perFrame)))
            seconds = perFrame;
    }
    // Without an answer from IBasicVideo, the connected pins are searched for a video type that
    // carries a frame time.
    if (!(seconds > 0) && graph_) {
        CComPtr<IEnumFilters> filters;
        if (SUCCEEDED(graph_->EnumFilters(&filters)))
            for (CComPtr<IBaseFilter> f; filters->Next(1, &f, nullptr) == S_OK; f.Release()) {
                CComPtr<IEnumPins> pins;
                if (FAILED(f->EnumPins(&pins)))
                    continue;
                for (CComPtr<IPin> pin; pins->Next(1, &pin, nullptr) == S_OK; pin.Release()) {
                    AM_MEDIA_TYPE mt = {};
                    if (FAILED(pin->ConnectionMediaType(&mt)))
                        continue;
                    // Both header layouts have AvgTimePerFrame at the same offset, so one cast
                    // reads either. The size tests keep the read inside the format block.
                    if (mt.majortype == MEDIATYPE_Video && mt.pbFormat &&
                        ((mt.formattype == FORMAT_VideoInfo && mt.cbFormat >= sizeof(VIDEOINFOHEADER)) ||
                         (mt.formattype == FORMAT_VideoInfo2 && mt.cbFormat >= sizeof(VIDEOINFOHEADER2))))
                        seconds = reinterpret_cast<const VIDEOINFOHEADER*>(mt.pbFormat)->AvgTimePerFrame / 10000000.0;
                    // ConnectionMediaType fills in a copy that belongs to the caller, so the
                    // format block and the attached object are released on each pass.
                    if (mt.pbFormat)
                        CoTaskMemFree(mt.pbFormat);
                    if (mt.pUnk)
                        mt.pUnk->Release();
                }
            }
    }
    if (seconds > 0)
        frameDuration_ = static_cast<LONGLONG>(seconds * 10000000.0);
    return frameDuration_;
}

// Reaches whichever output is there, the renderer's window or the presenter. Automation's true is
// -1, not 1.
void Player::SetVideoVisible(bool show)
{
    if (CComPtr<IVideoWindow> window = RendererVideoWindow(graph_.p))
        window->put_Visible(show ? -1 : 0);
    if (CComPtr<IPresenterVideoState> state = Query<IPresenterVideoState>(presenter_, IID_IPresenterVideoState))
        state->SetVideoVisible(show);
}

void Player::RepaintVideo()
{
    if (displayControl_)
        displayControl_->RepaintVideo();
    else if (presenter_)
        presenter_->Paint(true);
}

void Player::SetOverlayRect(const RECT& rect)
{
    if (CComPtr<IPresenterVideoState> state = Query<IPresenterVideoState>(presenter_, IID_IPresenterVideoState))
        state->SetOverlayRect(&rect);
}

}  // namespace OvMMPlayer::Player
