// The player's own MPEG-2, H.264 and VC-1 video decoder. It decodes only
// through DXVA 1 or 2: the stream is parsed here and the pictures go to the
// graphics driver; with no DXVA mode its output does not connect, so graph
// building takes another decoder.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "player/filters/video/adapter_identity.h"
#include "player/filters/video/base_video_filter.h"
#include "player/filters/video/cpu_features.h"
#include "player/filters/video/dxva2_allocator.h"
#include "player/filters/video/dxva_codec_decoder.h"
#include "player/filters/video/video_decoder_settings.h"
#include "player/filters/video/video_format_table.h"

struct AVCodecContext;
struct AVCodecParserContext;
struct AVFrame;

// {5D488471-730E-4C60-BBE4-8DCF4F0CC36B}
extern const GUID CLSID_DXVADecoderFilter;

class CDXVADecoderFilter;

// Lets a DXVA 1 renderer negotiate surfaces with this pin. The answers lead back to the filter
// through m_decoder, a plain pointer that carries no reference, so it is valid only as long as the
// filter is.
class CDecoderOutputPin : public CBaseVideoOutputPin, public IAMVideoAcceleratorNotify {
public:
    CDecoderOutputPin(CDXVADecoderFilter* filter, HRESULT* phr, LPCWSTR name);

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // A DXVA 1 renderer calls these while the pins connect, so a failure here ends the connection.
    // The tests show that a renderer listing only YUY2 gets E_FAIL, while one that also lists NV12
    // after it is accepted.
    STDMETHODIMP GetUncompSurfacesInfo(const GUID* guid, LPAMVAUncompBufferInfo info) override;
    STDMETHODIMP SetUncompSurfacesInfo(DWORD allocated) override;
    STDMETHODIMP GetCreateVideoAcceleratorData(const GUID* guid, LPDWORD size, LPVOID* data) override;

    HRESULT InitAllocator(IMemAllocator** allocator) override;
    HRESULT DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator) override;

    const DDPIXELFORMAT& UncompFormat() const { return m_format; }
    DWORD SurfacesAllocated() const { return m_surfaces; }

private:
    CDXVADecoderFilter* m_decoder;
    DDPIXELFORMAT m_format = {};
    GUID m_mode = GUID_NULL;
    DWORD m_surfaces = 0;
};

// One object plays three roles besides the DirectShow filter: it holds the player's settings, it
// is the host that a codec decoder asks for times, adapter data and samples, and it is the owner
// from whom the DXVA 2 allocator gets surface details.
class CDXVADecoderFilter : public CBaseVideoFilter,
                           public IVideoDecoderSettings,
                           public DxvaDecoderHost,
                           public Dxva2SurfaceOwner {
    // The output pin takes part in choosing the mode and the allocator, and friendship gives it
    // the private members for that, such as CreateDxva1Decoder and KeepAllocator.
    friend class CDecoderOutputPin;

public:
    CDXVADecoderFilter(LPUNKNOWN outer, HRESULT* phr);
    ~CDXVADecoderFilter() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // CBaseVideoFilter
    HRESULT CheckInputType(const CMediaType* mtIn) override;
    HRESULT CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut) override;
    HRESULT SetMediaType(PIN_DIRECTION direction, const CMediaType* mt) override;
    HRESULT BreakConnect(PIN_DIRECTION direction) override;
    HRESULT CompleteConnect(PIN_DIRECTION direction, IPin* pin) override;
    HRESULT DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props) override;
    HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;
    HRESULT EndOfStream() override;
    HRESULT DecodeSample(IMediaSample* sample) override;
    void QueryOutputSize(int& width, int& height, int& aspectX, int& aspectY, int& realWidth, int& realHeight) override;
    // The answer is constant, whatever the stream holds, so downstream types are described as
    // interlaced for progressive material too.
    bool IsOutputInterlaced() override { return true; }
    // Lends the caller an array it must not free. A count of 0 is a valid answer and leaves the
    // output with nothing to connect by; interlaced VC-1 ends that way.
    void ListOutputFormats(int& count, const OutputFormatEntry*& formats) override;

    // IVideoDecoderSettings
    HRESULT STDMETHODCALLTYPE CommitSettings() override { return S_OK; }
    // Setters need no commit: CommitSettings does nothing, and the getters return a new value
    // straight after the set call.
    HRESULT STDMETHODCALLTYPE SetThreadCount(int count) override;
    int STDMETHODCALLTYPE GetThreadCount() override;
    HRESULT STDMETHODCALLTYPE SetLoopFilterSkip(int level) override;
    int STDMETHODCALLTYPE GetLoopFilterSkip() override;
    HRESULT STDMETHODCALLTYPE SetErrorDetection(int level) override;
    int STDMETHODCALLTYPE GetErrorDetection() override;
    HRESULT STDMETHODCALLTYPE SetIdctAlgorithm(int algorithm) override;
    int STDMETHODCALLTYPE GetIdctAlgorithm() override;
    const GUID* STDMETHODCALLTYPE GetDxvaModeGuid() override;
    HRESULT STDMETHODCALLTYPE SetCodecMask(int mask) override;
    int STDMETHODCALLTYPE GetCodecMask() override;
    LPCWSTR STDMETHODCALLTYPE GetAdapterDescription() override;
    HRESULT STDMETHODCALLTYPE SetAspectRatioMode(int mode) override;
    int STDMETHODCALLTYPE GetAspectRatioMode() override;
    // Any pointer may be null and is then skipped. Rates are in thousandths of a frame per second:
    // a frame duration of 400000 units of 100 ns gives 10000000000 / 400000 = 25000. A format
    // without a duration reports 0.
    HRESULT STDMETHODCALLTYPE GetDecoderInfo(int* inputWidth, int* inputHeight, int* fourcc, int* frameRate,
                                             int* outputWidth, int* outputHeight, int* outputFourcc,
                                             int* measuredRate) override;

    // DxvaDecoderHost
    REFERENCE_TIME AverageFrameDuration() override { return m_avgFrameDuration; }
    bool ReorderTimestamps() override { return m_reorder; }
    bool StreamHasBFrames() override;
    void OnSequenceHeader(int sarNum, int sarDen, int reorderDepth) override;
    void RingTimes(REFERENCE_TIME& start, REFERENCE_TIME& stop) override;
    UINT AdapterVendor() override { return m_adapter.vendorId; }
    int NalLengthSize() override { return m_nalLengthSize; }
    HRESULT GetSurfaceSample(IMediaSample** sample) override;
    HRESULT GetDisplaySample(REFERENCE_TIME start, REFERENCE_TIME stop, IMediaSample** sample) override;
    HRESULT Deliver(IMediaSample* sample) override;

    // Dxva2SurfaceOwner
    HRESULT GetAccelerationService(IDirectXVideoAccelerationService** service) override;
    void SurfaceSize(UINT& width, UINT& height, D3DFORMAT& format) override;
    // Creating a DXVA 2 decoder takes the finished surface array, so this step comes after surface
    // allocation, later than the choice of mode during connection.
    HRESULT BuildDxva2Decoder(int count, IDirect3DSurface9** surfaces) override;
    void FlushPictureStore() override;

    int CodecIndex() const { return m_codecIndex; }
    // The processor's DSP-mask bits, read once when the filter is made. The
    // libavcodec built here has no DSP mask to hand them to: it chooses its
    // own kernels by the same processor checks.
    int CpuFlags() const { return m_cpu.Flags(); }
    // 0 means that no DXVA output is connected, 1 stands for DXVA 1 and 2 for DXVA 2.
    int DxvaMode() const { return m_dxvaMode; }
    bool DxvaAllowed() const { return m_dxvaAllowed; }
    CDxvaCodecDecoder* CodecDecoder() const { return m_codecDecoder.get(); }
    const AdapterIdentity& Adapter() const { return m_adapter; }
    // For tests and the start-up checks: the adapter and system the checks see.
    void SetAdapterIdentity(const AdapterIdentity& id) { m_adapter = id; }
    // A mode above 3 falls back to 0, so 4 behaves like the default. Set it before SetMediaType,
    // as the tests do: DxvaAllowed is read after that call. With a driver too old for the stream,
    // modes 0 and 1 refuse DXVA, while 2 and 3 allow it.
    void SetCompatibilityCheckMode(int mode) { m_compatMode = mode > 3 ? 0 : mode; }
    // Hands a codec decoder in directly (tests drive one without a renderer).
    void AttachCodecDecoder(std::unique_ptr<CDxvaCodecDecoder> decoder, int mode, const GUID& modeGuid);
    const std::vector<BYTE>& Extradata() const { return m_extradata; }

private:
    void KeepAllocator(CDxva2Allocator* allocator);
    void ForgetAllocator();
    HRESULT OpenCodec(const CMediaType* mt);
    void CloseCodec();
    bool DxvaUsable() const;
    void RebuildOutputFormats();
    HRESULT SelectDxva2Config(IPin* pin);
    HRESULT SetupDxva2MemoryConfig(IPin* pin);
    HRESULT CreateDxva1Decoder(const GUID& mode, DWORD surfaces);
    HRESULT DecodeMpeg2(const BYTE* data, size_t size, bool hasTimes, REFERENCE_TIME start, REFERENCE_TIME stop);
    void ResetStreamState();
    const DxvaModeParams* Block() const;
    void FollowStreamAspect();

    CCritSec m_settingsLock;
    int m_threadCount = 1, m_loopFilterSkip = 0, m_errorDetection = 1, m_idct = 0, m_codecMask = 0x1800;
    int m_aspectMode = 1;
    int m_compatMode = 0;
    const CpuFeatures m_cpu;

    // Stays at -1 until an input format has been opened, so it must be checked before it is used
    // as a table index. GetDecoderInfo reports an input fourcc of 0 in that state.
    int m_codecIndex = -1;
    AVCodecContext* m_ctx = nullptr;
    AVCodecParserContext* m_parser = nullptr;
    AVFrame* m_frame = nullptr;
    std::vector<BYTE> m_extradata;
    int m_nalLengthSize = 0;

    int m_dxvaMode = 0;
    // Owned here. CodecDecoder() only lends the raw pointer, which dangles once this member is
    // reset or replaced.
    std::unique_ptr<CDxvaCodecDecoder> m_codecDecoder;
    GUID m_modeGuid = GUID_NULL;
    DXVA2_ConfigPictureDecode m_config2 = {};
    DXVA2_VideoDesc m_videoDesc = {};
    // These are bare COM pointers, so their references have to be released by hand. The device
    // handle belongs to the manager and can only be closed through it, which means closing it
    // before the manager is released.
    IDirect3DDeviceManager9* m_deviceManager = nullptr;
    IDirectXVideoDecoderService* m_decoderService = nullptr;
    HANDLE m_device = INVALID_HANDLE_VALUE;
    CDxva2Allocator* m_allocator = nullptr;  // the DXVA 2 allocator handed out, referenced

    AdapterIdentity m_adapter;
    bool m_dxvaAllowed = false;
    bool m_dxvaEnabled = false;
    // -1 has every bit set, so a test of any single codec bit against this mask succeeds.
    static constexpr int kBuiltInCodecMask = -1;

    bool m_reorder = true;
    REFERENCE_TIME m_ring[2][2] = {};
    int m_ringIndex = 1;
    // Starts at 1 and not 0, which keeps it usable as a divisor before a format is set.
    // m_formatHasDuration separates a real duration from such a filler.
    REFERENCE_TIME m_avgFrameDuration = 1;
    bool m_formatHasDuration = false;
    int m_vc1Interlaced = 0;

    // A coded MPEG-2 picture is far below this (the largest level allows some 10 MB per second).
    static constexpr size_t kMaxMpeg2Assembly = 16u << 20;
    // Input samples need not match pictures: the tests deliver every picture in two samples. Bytes
    // gather here until a picture is complete, and the limit above bounds the growth when no
    // picture end turns up.
    std::vector<BYTE> m_mpeg2Buffer;
    int64_t m_mpeg2FrameStart = -1;  // the picture start code of the frame being assembled
    // Ties a sample's times to a byte position, so that a time arriving with the first part of a
    // picture can be found again once the whole picture is assembled. The array has no
    // initializer, unlike the members around it, so a slot counts as free only after -1 has been
    // stored in it.
    struct TimeEntry {
        REFERENCE_TIME start, stop;
        int64_t offset;  // -1 free
    } m_times[20];

    LONG m_samples = 0, m_samplesAtMeasure = 0;
    DWORD m_ticksAtMeasure = 0;
    int m_measuredRate = 0;

    // Anything that rebuilds this vector invalidates pointers into it, so a list obtained earlier
    // must not be kept across a format change.
    std::vector<OutputFormatEntry> m_outputFormats;
};
