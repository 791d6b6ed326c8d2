// The object through which the program plays one opened medium: the graph
// the graph director built, the renderer's window or allocator-presenter, the
// transport state, rate, volume, key-frame table and the video layout.
// Subclasses (DVD, Flash, capture, digital TV) replace some operations; the
// playback controller drives a player only through its virtual operations.
#pragma once

#include "player/subtitles/subtitle_interfaces.h"

#include "platform/atl/atlbase.h"
#include "player/graph/graph_builder_interfaces.h"

#include <windows.h>
#include <strmif.h>

#include <evr.h>

namespace OvMMPlayer::Player {

// Key-frame search of Seek: the key frame before (direction < 0) or at or
// after (direction >= 0) the time in an ascending table.
LONGLONG FindNearestKeyFrame(LONGLONG time, int direction, const LONGLONG* table, int count);

// Height in pixels of one subtitle line of the Subtitle page's font at the
// given size; 0 without a play view window or a usable font.
int MeasureSubtitleLineHeight(int size);

inline constexpr int kStateStopped = 0;
inline constexpr int kStatePaused = 1;
inline constexpr int kStateRunning = 2;

class Player {
public:
    Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    static LONG TypeId();
    virtual bool IsTypeOf(LONG typeId) const;
    virtual ~Player();
    virtual void Close();
    virtual RECT GetLayoutRect();
    virtual HRESULT UpdateVideoPosition(const RECT& layout);
    virtual SIZE GetNativeVideoSize();
    virtual SIZE GetDisplaySize();
    virtual HRESULT Setup(bool autoplay);
    virtual HRESULT Run();
    virtual HRESULT Pause();
    virtual HRESULT Resume();
    virtual HRESULT Stop();
    virtual HRESULT Seek(double seconds);
    virtual HRESULT SetRate(double rate);
    virtual double GetPosition();
    virtual double GetStopTime();
    virtual double GetDuration();
    virtual HRESULT SetVolume(int percent);
    virtual int GetVolume();
    virtual HRESULT SetMute(bool mute);
    virtual int GetState();
    virtual HRESULT AdjustAudioSwitcher();
    virtual HRESULT OnSetupDone();

    void SetWindows(HWND owner, HWND video);
    void SetNotifyMessage(UINT message) { notifyMessage_ = message; }
    bool IsAudioOnly() const { return audioOnly_; }
    RECT GetFittedVideoRect() const { return videoRect_; }
    RECT GetDestinationRect() const { return destinationRect_; }
    bool LoadKeyFrames(IUnknown* keyFrameInfo, bool preferFrameNumbers);
    void ClearKeyFrames();
    LONGLONG GetFrameDuration();
    void SetVideoVisible(bool show);
    void RepaintVideo();
    void SetOverlayRect(const RECT& rect);

    // Video layout.
    HRESULT DisableRendererAspectRatio();
    SIZE CalcAspectPair();
    int CalcSubtitleBandHeight(int width, int* lineHeight = nullptr);
    HRESULT RefreshVideoPosition(int delta);
    void SetScale(int percent) { scale_ = percent; }
    void SetScaleWidth(int percent) { scaleWidth_ = percent; }
    void SetScaleHeight(int percent) { scaleHeight_ = percent; }
    int GetScale() const { return scale_; }
    int GetScaleWidth() const { return scaleWidth_; }
    int GetScaleHeight() const { return scaleHeight_; }
    POINT GetOffset() const { return {offsetX_, offsetY_}; }
    void SetOffset(int x, int y)
    {
        offsetX_ = x;
        offsetY_ = y;
    }

    // Read access for the playback controller and the tests.
    double GetRate() const { return rate_; }
    IGraphBuilder2* GetGraph() const { return graph_; }  // no reference added
    HWND GetOwnerWindow() const { return ownerWindow_; }
    HWND GetVideoWindow() const { return videoWindow_; }
    UINT GetNotifyMessage() const { return notifyMessage_; }
    int GetKeyFrameCount() const { return keyFrameCount_; }
    const LONGLONG* GetKeyFrames() const { return keyFrames_; }
    bool KeyFramesAreTimes() const { return keyFramesAreTimes_; }
    bool HasAllocatorPresenter() const { return presenter_ != nullptr; }
    bool HasVideoDisplayControl() const { return displayControl_ != nullptr; }

protected:
    RECT layoutRect_ = {};
    RECT videoRect_ = {};
    RECT destinationRect_ = {};
    HWND ownerWindow_ = nullptr;
    HWND videoWindow_ = nullptr;
    UINT notifyMessage_ = 0;
    double rate_ = 1.0;
    bool audioOnly_ = false;
    int savedVolume_ = 100;
    int scale_ = 100;
    int scaleWidth_ = 100;
    int scaleHeight_ = 100;
    int offsetX_ = 0;
    int offsetY_ = 0;
    CComPtr<IGraphBuilder2> graph_;
    CComPtr<IBaseFilter> aspectRenderer_;
    int state_ = kStateStopped;
    LONGLONG* keyFrames_ = nullptr;
    int keyFrameCount_ = 0;
    bool keyFramesAreTimes_ = true;
    LONGLONG frameDuration_ = 0;
    CComPtr<ISubtitlePresenter> presenter_;
    CComPtr<IMFVideoDisplayControl> displayControl_;

    // Steps of the set-up on the graph member: the renderer's interfaces, the
    // notification and owner windows, the audio switcher and the audio-only
    // test; the video is hidden first when asked.
    void BindRendering(bool hideVideo);
    void ReleaseRendering();
};

}  // namespace OvMMPlayer::Player
