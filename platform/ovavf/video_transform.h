// "MORVA Video/Transform" (also serving as "MORVA Subtitle/Transform") and, with its
// input limited to MPEG-1/2 video, "MORVA MPEG Decoder": decodes with libavcodec,
// processes the picture by its numbered features, draws subtitles and captures frames.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/dshow/streams.h"
#include "platform/ovavf/codec_map.h"
#include "platform/ovavf/codec_transform.h"
#include "platform/ovavf/picture_pipeline.h"
#include "platform/ovavf/subtitle_input_pin.h"
#include "platform/ovavf/subtitle_provider_link.h"
#include "platform/ovavf/subtitle_track.h"
#include "platform/ovavf/video_decoder.h"

namespace ovavf {

class VideoTransformFilter : public CodecTransformFilter,
                             public ISubtitleControl,
                             public IVideoTransformInfo,
                             public ISubtitleImageProvider,
                             private SubtitleStreamSink {
public:
    static CUnknown* WINAPI CreateVideoTransform(LPUNKNOWN outer, HRESULT* phr);
    static CUnknown* WINAPI CreateMpegDecoder(LPUNKNOWN outer, HRESULT* phr);
    ~VideoTransformFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // CTransformFilter; the transform (not the MPEG decoder) has a third pin,
    // the subtitle input.
    int GetPinCount() override;
    CBasePin* GetPin(int n) override;
    STDMETHODIMP Stop() override;
    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT GetMediaType(int position, CMediaType* mt) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* mt) override;
    HRESULT BreakConnect(PIN_DIRECTION direction) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props) override;
    HRESULT StartStreaming() override;
    HRESULT StopStreaming() override;
    HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;
    HRESULT AlterQuality(Quality q) override;

    // ITransformControl: the read-only frame counters besides the stored features
    int STDMETHODCALLTYPE IsFeatureOn(int id) override;
    HRESULT STDMETHODCALLTYPE SetFeature(int id, int value) override;

    // ISubtitleControl
    HRESULT STDMETHODCALLTYPE GetFileName(LPWSTR buffer) override;
    HRESULT STDMETHODCALLTYPE LoadSubtitleFile(BSTR path) override;
    HRESULT STDMETHODCALLTYPE GetLanguageCount(int* count) override;
    HRESULT STDMETHODCALLTYPE GetLanguageName(int index, LPWSTR* name) override;
    HRESULT STDMETHODCALLTYPE GetSelectedLanguage(int* index) override;
    HRESULT STDMETHODCALLTYPE PutSelectedLanguage(int index) override;
    HRESULT STDMETHODCALLTYPE GetHideSubtitles(BOOL* hide) override;
    HRESULT STDMETHODCALLTYPE PutHideSubtitles(BOOL hide) override;
    HRESULT STDMETHODCALLTYPE GetPlacement(BOOL* override, int* x, int* y) override;
    HRESULT STDMETHODCALLTYPE PutPlacement(BOOL override, int x, int y) override;
    HRESULT STDMETHODCALLTYPE GetStyleFlags(BOOL* flag1, BOOL* forced, BOOL* flag3) override;
    HRESULT STDMETHODCALLTYPE PutStyleFlags(BOOL flag1, BOOL forced, BOOL flag3) override;
    HRESULT STDMETHODCALLTYPE GetTextStyle(SubtitleStyle* style) override;
    HRESULT STDMETHODCALLTYPE PutTextStyle(const SubtitleStyle* style) override;
    HRESULT STDMETHODCALLTYPE GetSubtitleTiming(int* delayMs, int* speedMul, int* speedDiv) override;
    HRESULT STDMETHODCALLTYPE PutSubtitleTiming(int delayMs, int speedMul, int speedDiv) override;
    HRESULT STDMETHODCALLTYPE PutAutoLineBreak(BOOL on) override;
    HRESULT STDMETHODCALLTYPE GetGroupCount(int* count) override;
    HRESULT STDMETHODCALLTYPE GetGroupLanguageCount(int group, int* count) override;
    HRESULT STDMETHODCALLTYPE GetGroupState(int group, BOOL* selectAll) override;
    HRESULT STDMETHODCALLTYPE GetGroupFlag(int group, BOOL* flag) override;
    HRESULT STDMETHODCALLTYPE GetGroupStreamCount(int kind, int* count) override;
    HRESULT STDMETHODCALLTYPE GetLanguageKind(int index, int* kind) override;
    HRESULT STDMETHODCALLTYPE GetGroupExclusive(int group, BOOL* exclusive) override;
    HRESULT STDMETHODCALLTYPE SetGroupState(int group, BOOL selectAll) override;
    HRESULT STDMETHODCALLTYPE SetSubtitlePresenter(IUnknown* presenter) override;
    HRESULT STDMETHODCALLTYPE GetCurrentLine(LONGLONG* start, LONGLONG* stop) override;
    BOOL STDMETHODCALLTYPE IsVideoSizeKnown() override;
    HRESULT STDMETHODCALLTYPE SetPictureTarget(BOOL presenter) override;
    HRESULT STDMETHODCALLTYPE GetPicture(LONGLONG time, HBITMAP* bitmap, RECT* destination, COLORREF colourKey,
                                         int* state) override;
    HRESULT STDMETHODCALLTYPE SetVideoSize(int width, int height) override;
    HRESULT STDMETHODCALLTYPE SetSubtitleOutputMode(int mode) override;
    HRESULT STDMETHODCALLTYPE SetTiming(double frameRate, LONGLONG time) override;

    // IVideoTransformInfo
    HRESULT STDMETHODCALLTYPE ShowOsdText(LPCWSTR text, int milliseconds) override;
    HRESULT STDMETHODCALLTYPE PrepareCapture() override;
    HRESULT STDMETHODCALLTYPE GetVideoSize(int* width, int* height) override;
    UINT STDMETHODCALLTYPE GetOsdTimeValue() override;
    HRESULT STDMETHODCALLTYPE CaptureFrame() override;
    HRESULT STDMETHODCALLTYPE GetDisplaySize(int* width, int* height) override;
    int STDMETHODCALLTYPE GetBitRate() override;
    HRESULT STDMETHODCALLTYPE GetAspectRatio(int* x, int* y) override;
    HRESULT STDMETHODCALLTYPE GetMixerColorControl(IMixerColorControl** control) override;

    // ISubtitleImageProvider
    HRESULT STDMETHODCALLTYPE Lock() override;
    HRESULT STDMETHODCALLTYPE Unlock() override;
    UINT_PTR STDMETHODCALLTYPE GetStartPosition(LONGLONG time, double frameRate) override;
    UINT_PTR STDMETHODCALLTYPE GetNext(UINT_PTR position) override;
    LONGLONG STDMETHODCALLTYPE GetStart(UINT_PTR position, double frameRate) override;
    LONGLONG STDMETHODCALLTYPE GetStop(UINT_PTR position, double frameRate) override;
    BOOL STDMETHODCALLTYPE IsAnimated(UINT_PTR position) override;
    HRESULT STDMETHODCALLTYPE Render(SubtitleImageDesc* desc, LONGLONG time, double frameRate, RECT* bounds,
                                     SubtitleTextEntry* texts, int* count) override;
    HRESULT STDMETHODCALLTYPE GetTextureSizes(UINT_PTR position, SIZE* textureSize, SIZE* virtualSize,
                                              POINT* virtualTopLeft) override;

private:
    VideoTransformFilter(LPUNKNOWN outer, HRESULT* phr, REFCLSID clsid, bool mpegOnly);

    // CodecTransformFilter
    void DecodePacket(const InputPacket& packet) override;
    void DrainDecoder() override;
    void FlushDecoder() override;
    void DescribeOutput(LPWSTR buffer, int capacity) override;
    bool UsesTextFeature(int id) const override;

    // SubtitleStreamSink: a stream of the media fills the track unless a file does.
    void StreamConnected(const std::wstring& name) override;
    void StreamDisconnected() override;
    void StreamLine(const SubtitleLine& line) override;

    // Output size from the input size and the crop and resize features.
    void OutputSize(int* width, int* height) const;
    PictureSettings CurrentSettings() const;
    void DeliverPicture(AVFrame* picture);
    // The output mode and target have the transform draw subtitles into the frames.
    bool BurnsSubtitles() const;
    // ... and there is a line to draw.
    bool DrawsSubtitles() const;
    // A group index the loaded subtitles have (under m_subLock).
    bool IsGroup(int group) const;
    // The film position of a sample time of the current segment.
    LONGLONG FilmTime(LONGLONG sampleTime) const;
    void BlendOverlays(const OutputTarget& target, LONGLONG time, bool subtitles);
    void CaptureIfAsked(AVFrame* picture, LONGLONG filmTime);
    SubtitleLayout Layout() const;

    const bool m_mpegOnly;
    VideoInputSetup m_input;
    VideoDecoder m_decoder;
    PicturePipeline m_pipeline;
    PicturePipeline m_capturePipeline;
    SubtitleInputPin* m_subtitleInput = nullptr;

    // Output connection.
    OutputFormat m_outFormat = OutputFormat::RGB32;
    int m_outWidth = 0, m_outHeight = 0, m_outStride = 0;
    bool m_outBottomUp = false;

    // Streaming state (under the receive lock).
    LONGLONG m_nextTime = 0;
    LONGLONG m_lastTime = LLONG_MIN;
    LONGLONG m_firstInputTime = LLONG_MIN, m_lastInputTime = 0;
    LONGLONG m_inputBytes = 0;
    volatile LONG m_frameCount = 0;
    volatile LONGLONG m_currentTime = 0;  // film position of the last frame delivered
    // Samples of a segment are stamped from its start: after a seek, from the seek position.
    REFERENCE_TIME m_segmentStart = 0;
    double m_segmentRate = 1.0;
    // The stream time the renderer had reached by its last notice of running
    // late; a frame that ends before it goes undelivered (LLONG_MIN: not late).
    volatile LONGLONG m_lateUntil = LLONG_MIN;

    // Subtitles and OSD (under m_subLock).
    mutable CRITICAL_SECTION m_subLock;
    SubtitleTrack m_track;
    SubtitleLayout m_layout;
    BOOL m_hidden = FALSE;
    BOOL m_styleFlags[3] = {};
    BOOL m_autoLineBreak = FALSE;
    BOOL m_groupState = TRUE;  // the one group of the loaded file
    int m_outputMode = 0;      // 0: the picture goes over the video as a bitmap; 1: into the frames
    BOOL m_pictureToPresenter = FALSE;
    IUnknown* m_presenter = nullptr;
    SubtitleProviderLink* m_providerLink = nullptr;  // what the presenter is handed
    int m_layoutWidth = 0, m_layoutHeight = 0;
    double m_subtitleRate = 0;
    LONGLONG m_subtitleTime = 0;
    // Painted picture of one line, reused while the line, size and style stay.
    std::vector<BYTE> m_painted;
    RECT m_paintedBounds = {};
    int m_paintedLine = -2, m_paintedWidth = 0, m_paintedHeight = 0;
    LONG m_styleVersion = 0, m_paintedVersion = -1;
    std::wstring m_osdText;
    DWORD m_osdUntil = 0;
    std::vector<BYTE> m_osdPainted;
    RECT m_osdBounds = {};

    // Capture requests.
    volatile LONG m_captureArmed = 0;
    LONG m_lastContinuous = LONG_MIN;

    class MixerControl;
};

}  // namespace ovavf
