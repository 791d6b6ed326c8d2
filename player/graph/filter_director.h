// The one current playback graph and every filter the player adds to it on
// its own account: source, video and audio transforms, decoders, the audio
// switcher and the video renderer. Used from the loading thread and the
// window thread: GraphStateLock() guards its members, never a call out of it,
// and the getters hand out owned references so a filter outlives a Reset on
// the other thread.
#pragma once

#include "player/graph/filter_manager.h"
#include "player/graph/transform_feature_set.h"

#include <string>

namespace OvMMPlayer::Util {

inline constexpr int kRendererKindCount = 11;
// The renderer kinds' names; kind 9 is the outside renderer we present through.
const wchar_t* RendererKindName(int kind);

class FilterDirector {
public:
    FilterDirector() = default;
    virtual ~FilterDirector();
    FilterDirector(const FilterDirector&) = delete;
    FilterDirector& operator=(const FilterDirector&) = delete;

    HRESULT CreateGraph();
    HRESULT CreateFilterManager();
    void Reset();
    CComPtr<IGraphBuilder2> GetGraph();
    // The policy object behind the graph; valid while the graph is.
    FilterManager* GetFilterManager();

    HRESULT AddVideoRenderer(int kind, HWND window);
    HRESULT ReleaseVideoRenderer();
    HRESULT SetupVideo(bool builtinDecoderOff);
    HRESULT AddVideoTransform();
    HRESULT AddVideoDecoder();
    HRESULT AddAudioFilters();
    HRESULT AddMpegDecoder();
    HRESULT AddExtraFilters() { return S_OK; }
    HRESULT BuildSourceForFile(const std::wstring& path);
    HRESULT BuildSource(const std::wstring& path, int kind);
    HRESULT CheckVideoChain();

    void SetSourceFilter(IBaseFilter* filter);
    CComPtr<IBaseFilter> GetSourceFilter();
    void RemoveSourceFilter();
    std::wstring GetPath();

    HRESULT AddSubtitleTransform();
    void SyncWithGraph();
    HRESULT RemoveUnconnectedFilters(bool removeAll);
    HRESULT ReleaseVideoFilters();
    HRESULT FindVideoRenderer();
    CComPtr<IBaseFilter> FindAudioRenderer();
    HRESULT ChangeAudioRenderer(const std::wstring& device);

    CComPtr<IBaseFilter> GetVideoTransform();
    CComPtr<IBaseFilter> GetAudioTransform();
    CComPtr<IBaseFilter> GetAudioSwitcher();
    CComPtr<IBaseFilter> GetVideoRenderer();
    CComPtr<IBaseFilter> GetVideoDecoder();
    // The kept built-in decoder, given up by the director (the filter manager
    // removes it from the graph).
    CComPtr<IBaseFilter> TakeVideoDecoder();
    CComPtr<IUnknown> GetTransformControl();
    CComPtr<IUnknown> GetSubtitleControl() { return nullptr; }
    TransformFeatureSet* GetVideoTransformFeatures();
    TransformFeatureSet* GetAudioTransformFeatures();

    int GetMediaKind();
    int GetRendererKind();
    CComPtr<IUnknown> GetAllocatorPresenter();
    bool IsSourceLoaded();
    void SetSourceLoaded(bool loaded);

private:
    HRESULT AddFilterToGraph(IBaseFilter* filter, const wchar_t* name);
    CComPtr<IBaseFilter> FindByName(const wchar_t* name);
    // Members taken out or replaced under the lock; the old reference is
    // released after it.
    CComPtr<IBaseFilter> TakeMember(CComPtr<IBaseFilter>& member);
    void KeepMember(CComPtr<IBaseFilter>& member, IBaseFilter* filter);
    void RemoveAndRelease(CComPtr<IBaseFilter>& member);
    void SetRendererKind(int kind);
    void RestoreAfterSwap(IMediaControl* control, IMediaSeeking* seeking, OAFilterState state, bool havePosition,
                          LONGLONG position);
    HRESULT ConnectAudioDevice(IPin* upstream, const std::wstring& device);

    int mediaKind_ = 16;
    bool sourceLoaded_ = false;
    int rendererKind_ = 0;
    bool builtinDecoderOff_ = false;
    std::wstring path_;
    CComPtr<IGraphBuilder2> graph_;
    FilterManager* manager_ = nullptr;  // the object behind graph_
    CComPtr<IBaseFilter> source_;
    CComPtr<IBaseFilter> videoTransform_;
    CComPtr<IBaseFilter> videoDecoder_;
    CComPtr<IBaseFilter> audioTransform_;
    CComPtr<IBaseFilter> audioSwitcher_;
    CComPtr<IBaseFilter> videoRenderer_;
    CComPtr<IUnknown> presenter_;
    CComPtr<IUnknown> subtitleControl_;
    TransformFeatureSet videoFeatures_;
    TransformFeatureSet audioFeatures_;
};

}  // namespace OvMMPlayer::Util

using OvMMPlayer::Util::FilterDirector;
