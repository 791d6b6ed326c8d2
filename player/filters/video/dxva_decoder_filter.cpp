/*
 * Accepts compressed video, sets up hardware decoding with the renderer and feeds the samples to a
 * codec decoder. Connecting the input opens the codec from the media type and lists the output
 * types; connecting the output settles on DXVA 1, driven by the renderer's calls to the output
 * pin, or on DXVA 2, configured through the device manager. DecodeSample then passes the data on,
 * with MPEG-2 cut into pictures first, and the codec decoder calls back for surfaces, times and
 * delivery. The libavcodec context only holds stream facts such as aspect and reordering depth.
 * m_csReceive guards the streaming state.
 */
#include "player/filters/video/dxva_decoder_filter.h"

#include <dvdmedia.h>
#include <evr.h>
#include <mfidl.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <numeric>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include "framework/dshow/ovs_class_ids.h"
#include "framework/dshow/graph_utils.h"
#include "player/filters/video/bitstream_reader.h"
#include "player/filters/video/dxva_decoder_factory.h"
#include "player/filters/video/h264_headers.h"
#include "player/filters/video/mpeg2_headers.h"

const GUID CLSID_DXVADecoderFilter = {0x5D488471, 0x730E, 0x4C60, {0xBB, 0xE4, 0x8D, 0xCF, 0x4F, 0x0C, 0xC3, 0x6B}};

namespace {

// {B36E107F-A938-4387-93C7-55E966757473}: a format block with 24 header bytes before the sequence header.
constexpr GUID kFormatExtradata24 = {0xB36E107F, 0xA938, 0x4387, {0x93, 0xC7, 0x55, 0xE9, 0x66, 0x75, 0x74, 0x73}};
// Both spellings of the code are offered as output, but the surface formats of the driver are
// matched against the upper-case one only.
constexpr DWORD kNv12 = MAKEFOURCC('N', 'V', '1', '2');
constexpr DWORD kNv12Lower = MAKEFOURCC('n', 'v', '1', '2');

AVCodecID CodecId(VideoCodec c)
{
    switch (c) {
    case VideoCodec::Mpeg2: return AV_CODEC_ID_MPEG2VIDEO;
    case VideoCodec::H264: return AV_CODEC_ID_H264;
    default: return AV_CODEC_ID_VC1;
    }
}

// INTERLACE of an advanced-profile VC-1 sequence header in the extradata; -1 when there is none.
int Vc1Interlace(const std::vector<BYTE>& extra)
{
    // The bound leaves at least one byte after the four-byte start code, so the reader never
    // starts on an empty range. Extradata shorter than five bytes skips the loop and gives -1.
    for (size_t i = 0; i + 4 < extra.size(); i++) {
        if (extra[i] == 0 && extra[i + 1] == 0 && extra[i + 2] == 1 && extra[i + 3] == 0x0F) {
            BitstreamReader r(&extra[i + 4], extra.size() - i - 4);
            // Profile 3 is the advanced profile; the field layout skipped below holds for that one
            // only.
            if (r.Bits(2) != 3)
                return -1;
            // Steps over the level (3 bits), the chroma format (2), the frame-rate and bit-rate
            // hints (3 and 5), the post-processing flag (1), the coded width and height (12 each)
            // and the pulldown flag (1). That makes 39 bits, and the next one is INTERLACE. A
            // header that is cut short shows as an overrun and counts as not found.
            r.Skip(3 + 2 + 3 + 5 + 1 + 12 + 12 + 1);
            const int interlace = int(r.Bits(1));
            return r.Overrun() ? -1 : interlace;
        }
    }
    return -1;
}

// num_ref_frames of the first sequence parameter set in H.264 extradata
// (Annex B or avcC), -1 when there is none.
int H264RefFrames(const std::vector<BYTE>& extra);

}  // namespace

// ---- output pin

CDecoderOutputPin::CDecoderOutputPin(CDXVADecoderFilter* filter, HRESULT* phr, LPCWSTR name)
    : CBaseVideoOutputPin(NAME("CDecoderOutputPin"), filter, phr, name), m_decoder(filter)
{}

// A renderer that offers DXVA 1 looks for IAMVideoAcceleratorNotify on this pin; the three methods
// below are reached through it.
STDMETHODIMP CDecoderOutputPin::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IAMVideoAcceleratorNotify)
        return GetInterface(static_cast<IAMVideoAcceleratorNotify*>(this), ppv);
    return CBaseVideoOutputPin::NonDelegatingQueryInterface(riid, ppv);
}

// Gives the renderer the surface count and the NV12 format for a mode. The format is also kept in
// m_format, because the compressed buffer sizes are later requested for it. A mode outside the
// current codec's block is refused, and so is a mode for which the driver lists no NV12.
STDMETHODIMP CDecoderOutputPin::GetUncompSurfacesInfo(const GUID* guid, LPAMVAUncompBufferInfo info)
{
    CheckPointer(guid, E_POINTER);
    CheckPointer(info, E_POINTER);
    const DxvaModeParams* block = m_decoder->Block();
    if (!block || !BlockHasMode(*block, *guid))
        return E_INVALIDARG;
    IAMVideoAccelerator* accel = nullptr;
    if (!m_Connected || FAILED(m_Connected->QueryInterface(IID_IAMVideoAccelerator, reinterpret_cast<void**>(&accel))))
        return E_FAIL;
    info->dwMinNumSurfaces = info->dwMaxNumSurfaces = DWORD(block->surfaceCount);
    // The call with a null array only asks for the count, and the second call fills an array of
    // that size. That call may write count again, so the loop below checks the array size as well.
    DWORD count = 0;
    HRESULT hr = accel->GetUncompFormatsSupported(guid, &count, nullptr);
    std::vector<DDPIXELFORMAT> formats(count);
    if (SUCCEEDED(hr) && count)
        hr = accel->GetUncompFormatsSupported(guid, &count, formats.data());
    accel->Release();
    if (FAILED(hr))
        return hr;
    for (DWORD i = 0; i < count && i < formats.size(); i++) {
        if (formats[i].dwFourCC == kNv12) {
            info->ddUncompPixelFormat = formats[i];
            m_format = formats[i];
            m_mode = *guid;
            return S_OK;
        }
    }
    return E_FAIL;
}

// The renderer reports how many surfaces it allocated. GetCreateVideoAcceleratorData hands this
// number on as the size of the picture store, so it has to arrive before that call.
STDMETHODIMP CDecoderOutputPin::SetUncompSurfacesInfo(DWORD allocated)
{
    m_surfaces = allocated;
    return S_OK;
}

// Creates the codec decoder for the mode the renderer settled on and returns the connect data. The
// block comes from CoTaskMemAlloc because the caller frees it, and it is allocated only after the
// decoder step succeeded, so a failure there leaves nothing to free.
STDMETHODIMP CDecoderOutputPin::GetCreateVideoAcceleratorData(const GUID* guid, LPDWORD size, LPVOID* data)
{
    CheckPointer(guid, E_POINTER);
    CheckPointer(size, E_POINTER);
    CheckPointer(data, E_POINTER);
    IAMVideoAccelerator* accel = nullptr;
    if (m_Connected)
        m_Connected->QueryInterface(IID_IAMVideoAccelerator, reinterpret_cast<void**>(&accel));
    if (accel) {
        // Rounds both sides up to whole macroblocks: 1080 + 15 is 1095, and clearing the low four
        // bits gives 1088. A side that is already a multiple of 16 stays as it is.
        AMVAUncompDataInfo uncomp = {DWORD((m_decoder->Width() + 15) & ~15), DWORD((m_decoder->Height() + 15) & ~15),
                                     m_format};
        AMVACompBufferInfo comp[30] = {};
        DWORD types = 30;
        accel->GetCompBufferInfo(guid, &uncomp, &types, comp);
        accel->Release();
    }
    HRESULT hr = m_decoder->CreateDxva1Decoder(*guid, m_surfaces);
    if (FAILED(hr))
        return hr;
    auto* mode = static_cast<DXVA_ConnectMode*>(CoTaskMemAlloc(sizeof(DXVA_ConnectMode)));
    if (!mode)
        return E_OUTOFMEMORY;
    const DxvaModeParams* block = m_decoder->Block();
    mode->guidMode = *guid;
    mode->wRestrictedMode = block ? RestrictedModeOf(*block, *guid) : 0xFFFF;
    *size = sizeof(DXVA_ConnectMode);
    *data = mode;
    return S_OK;
}

HRESULT CDecoderOutputPin::InitAllocator(IMemAllocator** allocator)
{
    if (m_decoder->m_dxvaMode != 2)
        return CBaseVideoOutputPin::InitAllocator(allocator);
    HRESULT hr = S_OK;
    auto* a = new (std::nothrow) CDxva2Allocator(m_decoder, &hr);
    if (!a)
        return E_OUTOFMEMORY;
    // A new base-class object starts without references, so one is held during the setup. The
    // query gives the caller a reference and KeepAllocator takes one for the filter. Releasing the
    // local one at the end then either leaves those two or, after a failure, destroys the object.
    a->NonDelegatingAddRef();
    if (SUCCEEDED(hr))
        hr = a->NonDelegatingQueryInterface(IID_IMemAllocator, reinterpret_cast<void**>(allocator));
    if (SUCCEEDED(hr))
        m_decoder->KeepAllocator(a);
    a->NonDelegatingRelease();
    return hr;
}

// In DXVA 2 mode the downstream pin is asked for its requirements but not for an allocator. The
// steps run in order: create, set the size, notify the pin. When a later step fails, the reference
// is released and the pointer cleared, so the caller cannot go on using it.
HRESULT CDecoderOutputPin::DecideAllocator(IMemInputPin* pin, IMemAllocator** allocator)
{
    if (m_decoder->m_dxvaMode != 2)
        return CBaseVideoOutputPin::DecideAllocator(pin, allocator);
    // Surfaces come from the decoder's own allocator only.
    *allocator = nullptr;
    ALLOCATOR_PROPERTIES props = {};
    pin->GetAllocatorRequirements(&props);
    if (props.cbAlign == 0)
        props.cbAlign = 1;
    HRESULT hr = InitAllocator(allocator);
    if (SUCCEEDED(hr))
        hr = DecideBufferSize(*allocator, &props);
    if (SUCCEEDED(hr))
        hr = pin->NotifyAllocator(*allocator, FALSE);
    if (FAILED(hr) && *allocator) {
        (*allocator)->Release();
        *allocator = nullptr;
    }
    return hr;
}

// ---- filter

CDXVADecoderFilter::CDXVADecoderFilter(LPUNKNOWN outer, HRESULT* phr)
    : CBaseVideoFilter(NAME("CDXVADecoderFilter"), outer, phr, CLSID_DXVADecoderFilter, 1)
{
    if (FAILED(*phr))
        return;
    HRESULT hr = S_OK;
    auto* pin = new (std::nothrow) CDecoderOutputPin(this, &hr, L"Output");
    if (!pin || FAILED(hr)) {
        // Deleting a null pointer does nothing, so one branch serves a failed allocation as well
        // as a pin constructor that reported an error.
        delete pin;
        *phr = E_OUTOFMEMORY;
        return;
    }
    ReplaceOutputPin(pin);
    // An offset of -1 marks a free entry; 0 cannot serve for that, because it is the valid offset
    // of data at the start of the MPEG-2 buffer.
    for (TimeEntry& t : m_times)
        t = {0, 0, -1};
    m_adapter = IdentifyAdapter();
}

CDXVADecoderFilter::~CDXVADecoderFilter()
{
    ForgetAllocator();
    CloseCodec();
}

STDMETHODIMP CDXVADecoderFilter::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == __uuidof(IVideoDecoderSettings))
        return GetInterface(static_cast<IVideoDecoderSettings*>(this), ppv);
    return CBaseVideoFilter::NonDelegatingQueryInterface(riid, ppv);
}

// The result is null when no codec is open and also when the table row has no DXVA block, so
// callers test the pointer rather than the index.
const DxvaModeParams* CDXVADecoderFilter::Block() const
{
    return m_codecIndex >= 0 ? VideoFormatTable()[m_codecIndex].dxva : nullptr;
}

// Two separate conditions meet here: m_dxvaEnabled follows the built-in codec mask, while
// m_dxvaAllowed is cleared by the checks OpenCodec makes on the stream itself.
bool CDXVADecoderFilter::DxvaUsable() const
{
    return m_codecIndex >= 0 && Block() && m_dxvaEnabled && m_dxvaAllowed;
}

HRESULT CDXVADecoderFilter::CheckInputType(const CMediaType* mtIn)
{
    return mtIn->majortype == MEDIATYPE_Video && FindVideoFormat(mtIn->subtype) >= 0 ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CDXVADecoderFilter::CheckTransform(const CMediaType* mtIn, const CMediaType* mtOut)
{
    HRESULT hr = CBaseVideoFilter::CheckTransform(mtIn, mtOut);
    if (FAILED(hr))
        return hr;
    // Only what the decoder can produce: a type outside its list (all of
    // them without DXVA) would connect and then fail every sample.
    for (const OutputFormatEntry& f : m_outputFormats)
        if (*f.subtype == mtOut->subtype)
            return S_OK;
    return VFW_E_TYPE_NOT_ACCEPTED;
}

// The pointer leads into m_outputFormats and is valid only until RebuildOutputFormats or
// CloseCodec changes that list.
void CDXVADecoderFilter::ListOutputFormats(int& count, const OutputFormatEntry*& formats)
{
    count = int(m_outputFormats.size());
    formats = m_outputFormats.data();
}

void CDXVADecoderFilter::QueryOutputSize(int& width, int& height, int&, int&, int& realWidth, int& realHeight)
{
    // The real size has to be copied before width and height are overwritten. An input of
    // 1920x1080 gives a real size of 1920x1080 and a buffer size of 1920x1088.
    realWidth = width;
    realHeight = height;
    width = (width + 15) / 16 * 16;
    height = (height + 15) / 16 * 16;
}

// Puts the mode GUIDs of the codec's block, at most five and ending at the first null, ahead of
// plain NV12. Without usable DXVA the list stays empty, and CheckTransform then refuses every
// output type.
void CDXVADecoderFilter::RebuildOutputFormats()
{
    m_outputFormats.clear();
    if (!DxvaUsable())
        return;
    const DxvaModeParams* block = Block();
    for (int i = 0; i < 5 && block->modes[i]; i++)
        m_outputFormats.push_back({block->modes[i], 1, 12, kNv12Lower});
    m_outputFormats.push_back({&MEDIASUBTYPE_NV12, 1, 12, kNv12Lower});
    m_outputFormats.push_back({&MEDIASUBTYPE_NV12, 1, 12, kNv12});
}

// Builds the codec state only when the subtype maps to a different table row. A new media type on
// the same row keeps the open context, the extradata and the output list.
HRESULT CDXVADecoderFilter::OpenCodec(const CMediaType* mt)
{
    const int row = FindVideoFormat(mt->subtype);
    if (row < 0)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const VideoFormatEntry& entry = VideoFormatTable()[row];
    m_dxvaEnabled = (kBuiltInCodecMask & (entry.codec == VideoCodec::H264  ? 1
                                          : entry.codec == VideoCodec::Vc1 ? 2
                                                                           : 3)) != 0;
    if (!m_dxvaEnabled)
        return VFW_E_TYPE_NOT_ACCEPTED;
    m_dxvaAllowed = true;
    if (row != m_codecIndex) {
        // CloseCodec sets the index back to -1, so the new row must be stored after it.
        CloseCodec();
        m_codecIndex = row;
        m_reorder = true;
        const AVCodec* codec = avcodec_find_decoder(CodecId(entry.codec));
        if (!codec)
            return 0x8004025D;
        m_ctx = avcodec_alloc_context3(codec);
        if (!m_ctx)
            return E_POINTER;
        m_ctx->thread_count = 1;
        m_frame = av_frame_alloc();
        if (!m_frame)
            return E_POINTER;

        const BYTE* fmt = mt->pbFormat;
        const ULONG len = mt->cbFormat;
        const BITMAPINFOHEADER* bih = nullptr;
        REFERENCE_TIME avg = 0;
        const BYTE* extra = nullptr;
        size_t extraLen = 0;
        if ((mt->formattype == FORMAT_VideoInfo || mt->formattype == FORMAT_MPEGVideo) &&
            len >= sizeof(VIDEOINFOHEADER)) {
            auto* vih = reinterpret_cast<const VIDEOINFOHEADER*>(fmt);
            bih = &vih->bmiHeader;
            avg = vih->AvgTimePerFrame;
            if (mt->formattype == FORMAT_VideoInfo) {
                // Whatever follows the fixed header is taken as extradata: behind the 88-byte
                // VIDEOINFOHEADER, a format block of 110 bytes leaves 22.
                extra = fmt + sizeof(VIDEOINFOHEADER);
                extraLen = len - sizeof(VIDEOINFOHEADER);
            } else if (len >= sizeof(MPEG1VIDEOINFO)) {
                auto* mvi = reinterpret_cast<const MPEG1VIDEOINFO*>(fmt);
                extra = mvi->bSequenceHeader;
                extraLen = std::min<size_t>(mvi->cbSequenceHeader, len - offsetof(MPEG1VIDEOINFO, bSequenceHeader));
            }
        } else if ((mt->formattype == FORMAT_VideoInfo2 || mt->formattype == FORMAT_MPEG2Video) &&
                   len >= sizeof(VIDEOINFOHEADER2)) {
            auto* vih = reinterpret_cast<const VIDEOINFOHEADER2*>(fmt);
            bih = &vih->bmiHeader;
            avg = vih->AvgTimePerFrame;
            if (mt->formattype == FORMAT_VideoInfo2) {
                extra = fmt + sizeof(VIDEOINFOHEADER2);
                extraLen = len - sizeof(VIDEOINFOHEADER2);
            } else if (len >= offsetof(MPEG2VIDEOINFO, dwSequenceHeader)) {
                auto* mvi = reinterpret_cast<const MPEG2VIDEOINFO*>(fmt);
                extra = reinterpret_cast<const BYTE*>(mvi->dwSequenceHeader);
                // The header length is bounded by the block that holds it.
                extraLen = std::min<size_t>(mvi->cbSequenceHeader, len - offsetof(MPEG2VIDEOINFO, dwSequenceHeader));
            }
        } else if (mt->formattype == kFormatExtradata24 && len > 24) {
            extra = fmt + 24;
            extraLen = len - 24;
        }
        if (bih) {
            m_ctx->width = bih->biWidth;
            // A bitmap header marks a top-down image with a negative height; only the magnitude is
            // the picture height.
            m_ctx->height = abs(bih->biHeight);
            DWORD tag = bih->biCompression;
            if (mt->formattype == FORMAT_MPEG2Video) {
                if (tag == 0)
                    tag = mt->subtype.Data1;
                // In the avc1 form the units carry length prefixes instead of start codes, and
                // dwFlags holds the width of those prefixes in bytes, for example 4. Timestamp
                // reordering is switched off for this form.
                if (tag == MAKEFOURCC('a', 'v', 'c', '1') || tag == MAKEFOURCC('A', 'V', 'C', '1')) {
                    m_nalLengthSize = int(reinterpret_cast<const MPEG2VIDEOINFO*>(fmt)->dwFlags);
                    m_reorder = false;
                }
            }
        }
        // These fields must be set before avcodec_open2. The error detection, IDCT and loop filter
        // settings are read only here, so changing one later has no effect on a context that is
        // already open.
        m_ctx->codec_tag = entry.fourcc;
        m_ctx->workaround_bugs = 1;
        m_ctx->err_recognition = m_errorDetection;
        m_ctx->idct_algo = m_idct;
        m_ctx->skip_loop_filter = AVDiscard(m_loopFilterSkip);
        // This copy outlives the media type, because the codec decoders are created later, while
        // the output is being connected, and get their headers from it.
        m_extradata.assign(extra, extra + extraLen);
        if (extraLen) {
            // libavcodec may read beyond the end of the extradata, hence the zeroed padding, which
            // extradata_size must not count. The buffer has to come from the library's own
            // allocator, since avcodec_free_context frees it.
            m_ctx->extradata = static_cast<uint8_t*>(av_mallocz(extraLen + AV_INPUT_BUFFER_PADDING_SIZE));
            if (!m_ctx->extradata)
                return E_POINTER;
            memcpy(m_ctx->extradata, extra, extraLen);
            m_ctx->extradata_size = int(extraLen);
        }
        // A format without a duration gets 1 instead of 0, so that a stop time derived from the
        // start still lies after it. m_formatHasDuration remembers whether the value came from the
        // format.
        m_avgFrameDuration = avg > 0 ? avg : 1;
        m_formatHasDuration = avg > 0;
        if (avcodec_open2(m_ctx, codec, nullptr) < 0)
            return VFW_E_INVALIDMEDIATYPE;
        m_parser = av_parser_init(CodecId(entry.codec));
        if (!m_parser)
            return VFW_E_INVALIDMEDIATYPE;

        if (entry.codec == VideoCodec::H264) {
            // The check gets the size in whole macroblocks and the reference frame count, which is
            // -1 when the extradata holds no parameter set. Its result is weighed by m_compatMode,
            // so that setting takes part in whether DXVA stays allowed.
            const int result = CheckH264DxvaCompatibility((m_ctx->width + 15) & ~15, (m_ctx->height + 15) & ~15,
                                                          H264RefFrames(m_extradata), m_adapter.vendorId,
                                                          m_adapter.driverVersion, entry.dxva == &kH264DxvaNt6);
            if (CompatibilityClearsDxva(m_compatMode, result))
                m_dxvaAllowed = false;
        }
        // Only a header that states interlaced coding rules DXVA out. A result of -1, where no
        // advanced-profile header was found, leaves it allowed.
        if (entry.codec == VideoCodec::Vc1 && Vc1Interlace(m_extradata) == 1)
            m_dxvaAllowed = false;
        // This must follow the two checks above, because the list depends on m_dxvaAllowed.
        RebuildOutputFormats();
    }
    return S_OK;
}

// The new reference is taken before the old one is dropped, so that passing the allocator already
// held does not destroy it in between.
void CDXVADecoderFilter::KeepAllocator(CDxva2Allocator* allocator)
{
    if (allocator)
        allocator->NonDelegatingAddRef();
    ForgetAllocator();
    m_allocator = allocator;
}

// The renderer may hold samples past this filter: their late Free must not
// reach it.
void CDXVADecoderFilter::ForgetAllocator()
{
    if (!m_allocator)
        return;
    m_allocator->DetachOwner();
    m_allocator->NonDelegatingRelease();
    m_allocator = nullptr;
}

// Can run repeatedly, as each handle and pointer is cleared once it is freed. The codec decoder
// goes first, while the service and device behind it are still held. The device handle is closed
// through the manager that opened it, so this has to happen before the manager is released.
void CDXVADecoderFilter::CloseCodec()
{
    m_codecDecoder.reset();
    m_mpeg2Buffer.clear();
    m_mpeg2Buffer.shrink_to_fit();
    m_extradata.clear();
    if (m_parser) {
        av_parser_close(m_parser);
        m_parser = nullptr;
    }
    avcodec_free_context(&m_ctx);
    av_frame_free(&m_frame);
    m_codecIndex = -1;
    m_nalLengthSize = 0;
    m_outputFormats.clear();
    for (TimeEntry& t : m_times)
        t = {0, 0, -1};
    if (m_deviceManager && m_device != INVALID_HANDLE_VALUE)
        m_deviceManager->CloseDeviceHandle(m_device);
    m_device = INVALID_HANDLE_VALUE;
    if (m_deviceManager)
        m_deviceManager->Release();
    m_deviceManager = nullptr;
    if (m_decoderService)
        m_decoderService->Release();
    m_decoderService = nullptr;
    m_config2 = {};
    m_dxvaMode = 0;
    m_modeGuid = GUID_NULL;
}

HRESULT CDXVADecoderFilter::SetMediaType(PIN_DIRECTION direction, const CMediaType* mt)
{
    if (direction == PINDIR_INPUT) {
        // The codec is opened before the base class sees the type, so a type that fails to open is
        // not passed on.
        HRESULT hr = OpenCodec(mt);
        if (FAILED(hr))
            return hr;
    }
    return CBaseVideoFilter::SetMediaType(direction, mt);
}

// Losing the input closes the codec, whose state was built from the input type. Losing the output
// only lets go of the allocator, and the open codec stays for the next output connection.
HRESULT CDXVADecoderFilter::BreakConnect(PIN_DIRECTION direction)
{
    if (direction == PINDIR_INPUT)
        CloseCodec();
    else
        ForgetAllocator();
    return CBaseVideoFilter::BreakConnect(direction);
}

HRESULT CDXVADecoderFilter::CompleteConnect(PIN_DIRECTION direction, IPin* pin)
{
    if (direction == PINDIR_OUTPUT) {
        if (DxvaUsable()) {
            // The mode is already 1 when the renderer has fetched its accelerator data from the
            // output pin; then only the configuration remains to be negotiated. Otherwise DXVA 2
            // is tried. Mode 2 is set only after both setup steps succeed, because InitAllocator,
            // DecideAllocator and DecideBufferSize branch on it.
            if (m_dxvaMode == 1 && m_codecDecoder) {
                AMVAUncompDataInfo uncomp = {DWORD((Width() + 15) & ~15), DWORD((Height() + 15) & ~15),
                                             static_cast<CDecoderOutputPin*>(m_pOutput)->UncompFormat()};
                m_codecDecoder->NegotiateDxva1Config(m_modeGuid, uncomp);
            } else if (SUCCEEDED(SelectDxva2Config(pin)) && SUCCEEDED(SetupDxva2MemoryConfig(pin))) {
                m_dxvaMode = 2;
            }
        }
        if (GetFilterClsid(FindUpstreamFilter(this)) == CLSID_MorvaMpegSource)
            m_reorder = false;
    } else if (m_pOutput->IsConnected()) {
        // The input was connected while an output connection already exists, so that output has to
        // be brought to the new picture size.
        ReconnectOutput(Width(), Height(), true, -1, -1);
    }
    const CMediaType& out = m_pOutput->CurrentMediaType();
    if (direction == PINDIR_OUTPUT) {
        // Every type the decoder offers needs a DXVA mode; a mode type taken by a
        // renderer that gave no accelerator would fail every sample.
        if ((out.subtype == MEDIASUBTYPE_NV12 || IsDxvaModeSupported(&out)) && m_dxvaMode == 0)
            return VFW_E_INVALIDMEDIATYPE;
        if (out.subtype == MEDIASUBTYPE_YUY2 && ((Width() & 1) || (Height() & 1)))
            return VFW_E_INVALIDMEDIATYPE;
    }
    return CBaseVideoFilter::CompleteConnect(direction, pin);
}

// In DXVA 2 mode the picture lives in a surface, so a byte size of 1 is enough and the surface
// count is what matters. An allocator that grants fewer buffers is refused, because the codec
// decoder's store is built for the same count from the block.
HRESULT CDXVADecoderFilter::DecideBufferSize(IMemAllocator* allocator, ALLOCATOR_PROPERTIES* props)
{
    if (m_dxvaMode != 2)
        return CBaseVideoFilter::DecideBufferSize(allocator, props);
    if (!m_pInput->IsConnected() || !Block())
        return E_UNEXPECTED;
    props->cBuffers = Block()->surfaceCount;
    if (props->cbBuffer <= 0)
        props->cbBuffer = 1;
    ALLOCATOR_PROPERTIES actual = {};
    HRESULT hr = allocator->SetProperties(props, &actual);
    if (FAILED(hr))
        return hr;
    return actual.cBuffers < props->cBuffers || actual.cbBuffer < props->cbBuffer ? E_FAIL : S_OK;
}

// Searches the driver's modes, render target formats and configurations for one that fits the
// codec's block. New objects stay in local variables until the search has succeeded, so a failure
// releases them and leaves the members of an earlier setup as they were.
HRESULT CDXVADecoderFilter::SelectDxva2Config(IPin* pin)
{
    IMFGetService* getService = nullptr;
    HRESULT hr = pin->QueryInterface(IID_IMFGetService, reinterpret_cast<void**>(&getService));
    if (FAILED(hr))
        return hr;
    IDirect3DDeviceManager9* manager = nullptr;
    hr = getService->GetService(MR_VIDEO_ACCELERATION_SERVICE, __uuidof(IDirect3DDeviceManager9),
                                reinterpret_cast<void**>(&manager));
    getService->Release();
    if (FAILED(hr))
        return hr;
    HANDLE device = INVALID_HANDLE_VALUE;
    IDirectXVideoDecoderService* service = nullptr;
    hr = manager->OpenDeviceHandle(&device);
    if (SUCCEEDED(hr))
        hr =
            manager->GetVideoService(device, __uuidof(IDirectXVideoDecoderService), reinterpret_cast<void**>(&service));
    UINT guidCount = 0;
    GUID* guids = nullptr;
    if (SUCCEEDED(hr))
        hr = service->GetDecoderDeviceGuids(&guidCount, &guids);
    bool taken = false;
    DXVA2_ConfigPictureDecode chosen = {};
    DXVA2_VideoDesc chosenDesc = {};
    GUID chosenGuid = GUID_NULL;
    const DxvaModeParams* block = Block();
    for (UINT g = 0; SUCCEEDED(hr) && block && g < guidCount; g++) {
        if (!BlockHasMode(*block, guids[g]))
            continue;
        UINT formatCount = 0;
        D3DFORMAT* formats = nullptr;
        if (FAILED(service->GetDecoderRenderTargets(guids[g], &formatCount, &formats)))
            continue;
        for (UINT f = 0; f < formatCount; f++) {
            DXVA2_VideoDesc desc = {};
            desc.SampleWidth = UINT((Width() + 15) & ~15);
            desc.SampleHeight = UINT((Height() + 15) & ~15);
            desc.Format = formats[f];
            desc.UABProtectionLevel = 1;
            UINT configCount = 0;
            DXVA2_ConfigPictureDecode* configs = nullptr;
            if (FAILED(service->GetDecoderConfigurations(guids[g], &desc, nullptr, &configCount, &configs)))
                continue;
            bool preferred = false;
            if (DWORD(formats[f]) == kNv12) {
                for (UINT c = 0; c < configCount && !preferred; c++) {
                    // The first NV12 configuration is taken as a fallback, and a preferred one
                    // replaces it. If 2 is preferred and the driver lists 1, 2, 1, the first is
                    // taken, the second replaces it and the loop stops. In later modes or formats
                    // another 1 is passed over, while another 2 replaces the choice again.
                    if (configs[c].ConfigBitstreamRaw == block->preferredBitstreamRaw || !taken) {
                        chosen = configs[c];
                        chosenDesc = desc;
                        chosenGuid = guids[g];
                        taken = true;
                        preferred = configs[c].ConfigBitstreamRaw == block->preferredBitstreamRaw;
                    }
                }
            }
            CoTaskMemFree(configs);
        }
        CoTaskMemFree(formats);
    }
    // The arrays returned by the service belong to the caller. CoTaskMemFree accepts null, so this
    // line also serves when the query for the modes failed.
    CoTaskMemFree(guids);
    if (SUCCEEDED(hr) && !taken)
        hr = E_FAIL;
    if (FAILED(hr)) {
        if (device != INVALID_HANDLE_VALUE)
            manager->CloseDeviceHandle(device);
        if (service)
            service->Release();
        manager->Release();
        return hr;
    }
    if (m_deviceManager && m_device != INVALID_HANDLE_VALUE)
        m_deviceManager->CloseDeviceHandle(m_device);
    if (m_deviceManager)
        m_deviceManager->Release();
    if (m_decoderService)
        m_decoderService->Release();
    // The references move into the members without an extra AddRef, and CloseCodec releases them.
    // Configuration, description and GUID come from the same match and must stay together, since
    // BuildDxva2Decoder creates the driver's decoder from all three.
    m_deviceManager = manager;
    m_decoderService = service;
    m_device = device;
    m_config2 = chosen;
    m_videoDesc = chosenDesc;
    m_modeGuid = chosenGuid;
    return S_OK;
}

HRESULT CDXVADecoderFilter::SetupDxva2MemoryConfig(IPin* pin)
{
    IMFGetService* getService = nullptr;
    HRESULT hr = pin->QueryInterface(IID_IMFGetService, reinterpret_cast<void**>(&getService));
    if (FAILED(hr))
        return hr;
    IDirectXVideoMemoryConfiguration* memory = nullptr;
    hr = getService->GetService(MR_VIDEO_ACCELERATION_SERVICE, __uuidof(IDirectXVideoMemoryConfiguration),
                                reinterpret_cast<void**>(&memory));
    // The display control is optional: it only leads to the video window, from which the adapter
    // in use is identified again. Without it, the adapter found earlier stays.
    IMFVideoDisplayControl* display = nullptr;
    if (SUCCEEDED(hr) && SUCCEEDED(getService->GetService(MR_VIDEO_RENDER_SERVICE, __uuidof(IMFVideoDisplayControl),
                                                          reinterpret_cast<void**>(&display)))) {
        HWND window = nullptr;
        if (SUCCEEDED(display->GetVideoWindow(&window)))
            m_adapter = IdentifyAdapter(window);
        display->Release();
    }
    getService->Release();
    if (FAILED(hr))
        return hr;
    DXVA2_SurfaceType type = DXVA2_SurfaceType(-1);
    // The index runs until the decoder render target turns up or the renderer has no further type,
    // which leaves a failure in hr. That failure is returned, and CompleteConnect then does not
    // switch to mode 2.
    for (DWORD i = 0;; i++) {
        hr = memory->GetAvailableSurfaceTypeByIndex(i, &type);
        if (FAILED(hr) || type == DXVA2_SurfaceType_DecoderRenderTarget)
            break;
    }
    if (SUCCEEDED(hr))
        hr = memory->SetSurfaceType(DXVA2_SurfaceType_DecoderRenderTarget);
    memory->Release();
    return hr;
}

// Fails until SelectDxva2Config has stored a device manager. The service comes with a reference
// that the caller has to release.
HRESULT CDXVADecoderFilter::GetAccelerationService(IDirectXVideoAccelerationService** service)
{
    if (!m_deviceManager)
        return E_UNEXPECTED;
    return m_deviceManager->GetVideoService(m_device, __uuidof(IDirectXVideoAccelerationService),
                                            reinterpret_cast<void**>(service));
}

void CDXVADecoderFilter::SurfaceSize(UINT& width, UINT& height, D3DFORMAT& format)
{
    width = UINT(Width());
    height = UINT(Height());
    format = m_videoDesc.Format;
}

HRESULT CDXVADecoderFilter::BuildDxva2Decoder(int count, IDirect3DSurface9** surfaces)
{
    if (!m_decoderService)
        return E_UNEXPECTED;
    // The codec decoder lets go of the old driver decoder first, since that one is tied to the
    // previous set of surfaces. If the creation below fails, it is left without a driver decoder
    // until a later call succeeds.
    if (m_codecDecoder)
        m_codecDecoder->SetDxva2Decoder(nullptr);
    IDirectXVideoDecoder* decoder = nullptr;
    HRESULT hr =
        m_decoderService->CreateVideoDecoder(m_modeGuid, &m_videoDesc, &m_config2, surfaces, UINT(count), &decoder);
    if (FAILED(hr))
        return hr;
    // The first build creates the codec decoder and feeds it the stored headers. Later builds
    // exchange only the driver's decoder, and the same codec decoder carries on.
    if (!m_codecDecoder) {
        m_codecDecoder = MakeDxva2CodecDecoder(this, m_modeGuid, Block()->surfaceCount, decoder, m_config2);
        if (m_codecDecoder)
            m_codecDecoder->ApplyCodecHeader(m_extradata.data(), m_extradata.size());
    } else {
        m_codecDecoder->SetDxva2Decoder(decoder);
    }
    // This drops the reference from CreateVideoDecoder, so the codec decoder must hold one of its
    // own to keep using the object.
    decoder->Release();
    return S_OK;
}

void CDXVADecoderFilter::FlushPictureStore()
{
    if (m_codecDecoder)
        m_codecDecoder->Flush();
}

// A second call for the same mode keeps the existing codec decoder along with the surface count it
// was built for. When the renderer offers no accelerator, the result is still S_OK but no decoder
// exists, and CompleteConnect goes on to try DXVA 2.
HRESULT CDXVADecoderFilter::CreateDxva1Decoder(const GUID& mode, DWORD surfaces)
{
    if (m_codecDecoder && m_modeGuid == mode)
        return S_OK;
    m_codecDecoder.reset();
    if (!m_dxvaEnabled)
        return E_FAIL;
    m_dxvaMode = 1;
    m_modeGuid = mode;
    IAMVideoAccelerator* accel = nullptr;
    if (IPin* connected = m_pOutput->GetConnected())
        connected->QueryInterface(IID_IAMVideoAccelerator, reinterpret_cast<void**>(&accel));
    if (accel) {
        m_codecDecoder = MakeDxva1CodecDecoder(this, mode, int(surfaces), accel);
        accel->Release();
    }
    if (m_codecDecoder) {
        AMVAUncompDataInfo uncomp = {DWORD((Width() + 15) & ~15), DWORD((Height() + 15) & ~15),
                                     static_cast<CDecoderOutputPin*>(m_pOutput)->UncompFormat()};
        m_codecDecoder->NegotiateDxva1Config(mode, uncomp);
        m_codecDecoder->ApplyCodecHeader(m_extradata.data(), m_extradata.size());
    }
    return S_OK;
}

// The receive lock makes decoder, mode and GUID change together between two samples. The stored
// headers are applied at once, because the new decoder has not seen what earlier ones were given.
void CDXVADecoderFilter::AttachCodecDecoder(std::unique_ptr<CDxvaCodecDecoder> decoder, int mode, const GUID& modeGuid)
{
    CAutoLock lock(&m_csReceive);
    m_codecDecoder = std::move(decoder);
    m_dxvaMode = mode;
    m_modeGuid = modeGuid;
    if (m_codecDecoder)
        m_codecDecoder->ApplyCodecHeader(m_extradata.data(), m_extradata.size());
}

// ---- streaming

void CDXVADecoderFilter::ResetStreamState()
{
    // The caller must hold m_csReceive, as DecodeSample uses the ring, the MPEG-2 buffer and the
    // codec decoder under that lock.
    m_ringIndex = 1;
    memset(m_ring, 0, sizeof(m_ring));
    m_mpeg2Buffer.clear();
    m_mpeg2FrameStart = -1;
    for (TimeEntry& t : m_times)
        t = {0, 0, -1};
    if (m_ctx)
        avcodec_flush_buffers(m_ctx);
    if (m_codecDecoder)
        m_codecDecoder->Flush();
}

HRESULT CDXVADecoderFilter::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    {
        // The lock covers the reset alone and is released before the base class handles the
        // segment.
        CAutoLock lock(&m_csReceive);
        ResetStreamState();
    }
    return CBaseVideoFilter::NewSegment(start, stop, rate);
}

HRESULT CDXVADecoderFilter::EndOfStream()
{
    {
        // The order matters: the buffered picture is decoded, Drain shows what still waits, and
        // only then does the base class get the end of stream, after which the renderer expects no
        // more pictures.
        CAutoLock lock(&m_csReceive);
        if (m_codecIndex >= 0 && VideoFormatTable()[m_codecIndex].codec == VideoCodec::Mpeg2 &&
            !m_mpeg2Buffer.empty() && m_codecDecoder) {
            // The last picture has no following start code to close it.
            const TimeEntry& t = m_times[0];
            m_codecDecoder->DecodeFrame(m_mpeg2Buffer.data(), m_mpeg2Buffer.size(), t.offset >= 0 ? t.start : INT64_MIN,
                                        t.offset >= 0 ? t.stop : INT64_MIN);
            m_mpeg2Buffer.clear();
            m_mpeg2FrameStart = -1;
        }
        if (m_codecDecoder)
            m_codecDecoder->Drain();
    }
    return CBaseVideoFilter::EndOfStream();
}

bool CDXVADecoderFilter::StreamHasBFrames()
{
    return m_ctx && m_ctx->has_b_frames > 0;
}

// The codec decoders parse the headers themselves; the context keeps what
// libavcodec would have learnt from them, for the aspect and B-frame rules.
void CDXVADecoderFilter::OnSequenceHeader(int sarNum, int sarDen, int reorderDepth)
{
    if (!m_ctx)
        return;
    if (sarNum > 0 && sarDen > 0)
        m_ctx->sample_aspect_ratio = AVRational{sarNum, sarDen};
    if (reorderDepth >= 0)
        m_ctx->has_b_frames = reorderDepth;
}

void CDXVADecoderFilter::RingTimes(REFERENCE_TIME& start, REFERENCE_TIME& stop)
{
    start = m_ring[m_ringIndex][0];
    stop = m_ring[m_ringIndex][1];
}

HRESULT CDXVADecoderFilter::GetSurfaceSample(IMediaSample** sample)
{
    // Aspect and size changes come before the request for a buffer, so that the surface returned
    // already belongs to the renegotiated output.
    FollowStreamAspect();
    ReconnectOutput((Width() + 15) & ~15, (Height() + 15) & ~15, true, Width(), Height());
    return m_pOutput->GetDeliveryBuffer(sample, nullptr, nullptr, 0);
}

HRESULT CDXVADecoderFilter::GetDisplaySample(REFERENCE_TIME start, REFERENCE_TIME stop, IMediaSample** sample)
{
    // An allocator may ignore the times passed with the request, so they are also set on the
    // sample itself.
    HRESULT hr = m_pOutput->GetDeliveryBuffer(sample, &start, &stop, 0);
    if (SUCCEEDED(hr))
        (*sample)->SetTime(&start, &stop);
    return hr;
}

HRESULT CDXVADecoderFilter::Deliver(IMediaSample* sample)
{
    return m_pOutput->Deliver(sample);
}

void CDXVADecoderFilter::FollowStreamAspect()
{
    if (!m_aspectMode || !m_ctx)
        return;
    int num = m_ctx->sample_aspect_ratio.num, den = m_ctx->sample_aspect_ratio.den;
    if (num <= 0 || den <= 0)
        return;
    // The display aspect is the picture size times the sample aspect, reduced by the common
    // divisor. For 720x576 with samples of 64:45 that is 46080:25920, and dividing by 2880 gives
    // 16:9. The products are 64-bit so that large terms do not overflow, and SetAspect runs only
    // when the result differs.
    int64_t ax = int64_t(Width()) * num, ay = int64_t(Height()) * den;
    const int64_t g = std::gcd(ax, ay);
    if (g > 0 && (ax / g != m_aspectX || ay / g != m_aspectY))
        SetAspect(int(ax / g), int(ay / g));
}

// Gathers input until a whole picture is present, then decodes from the start of the buffer up to
// the next picture or sequence start code. Headers in front of a picture therefore go in together
// with it, and the last picture waits for more data or for EndOfStream.
HRESULT CDXVADecoderFilter::DecodeMpeg2(const BYTE* data, size_t size, bool hasTimes, REFERENCE_TIME start,
                                        REFERENCE_TIME stop)
{
    // A stream that never completes a picture (no picture start code, or none after it) is
    // not assembled without end: what was gathered is dropped, and assembly starts again.
    if (m_mpeg2Buffer.size() + size > kMaxMpeg2Assembly) {
        m_mpeg2Buffer.clear();
        m_mpeg2FrameStart = -1;
        // The offsets point into the buffer and mean nothing once it is emptied.
        for (TimeEntry& t : m_times)
            t = {0, 0, -1};
    }
    const size_t used = m_mpeg2Buffer.size();
    m_mpeg2Buffer.reserve(used + size + 8);
    m_mpeg2Buffer.insert(m_mpeg2Buffer.end(), data, data + size);
    if (hasTimes) {
        // The sample's bytes begin at offset used, and its times go into the first free entry.
        // When no entry is free the times are dropped, but the bytes are still decoded.
        for (TimeEntry& t : m_times)
            if (t.offset < 0) {
                t = {start, stop, int64_t(used)};
                break;
            }
    }
    HRESULT result = S_OK;
    // Bytes before used - 3 were searched already; a start code may straddle the old end.
    size_t scanFrom = used > 3 ? used - 3 : 0;
    for (;;) {
        const BYTE* buf = m_mpeg2Buffer.data();
        const size_t n = m_mpeg2Buffer.size();
        if (m_mpeg2FrameStart < 0) {
            // The condition p + 4 <= n requires the byte behind the three-byte prefix to be
            // present; a prefix at the very end waits for the next sample.
            for (size_t p = FindStartCode(buf, n, scanFrom); p + 4 <= n; p = FindStartCode(buf, n, p + 3))
                if (buf[p + 3] == 0x00) {
                    m_mpeg2FrameStart = int64_t(p);
                    break;
                }
            if (m_mpeg2FrameStart < 0)
                break;
        }
        const size_t frameStart = size_t(m_mpeg2FrameStart);
        size_t frameEnd = n;
        // Starting four bytes on keeps the picture's own start code from being taken as its end.
        // Bytes searched in an earlier call are skipped through scanFrom.
        for (size_t p = FindStartCode(buf, n, std::max(frameStart + 4, scanFrom)); p + 4 <= n;
             p = FindStartCode(buf, n, p + 3))
            if (buf[p + 3] == 0x00 || buf[p + 3] == 0xB3) {
                frameEnd = p;
                break;
            }
        if (frameEnd >= n)
            break;
        // Times are used only if their sample began before the cut; otherwise INT64_MIN tells the
        // decoder that none are known.
        const bool timed = m_times[0].offset >= 0 && size_t(m_times[0].offset) < frameEnd;
        HRESULT hr = m_codecDecoder->DecodeFrame(buf, frameEnd, timed ? m_times[0].start : INT64_MIN,
                                                 timed ? m_times[0].stop : INT64_MIN);
        if (FAILED(hr))
            result = hr;
        m_mpeg2Buffer.erase(m_mpeg2Buffer.begin(), m_mpeg2Buffer.begin() + ptrdiff_t(frameEnd));
        // Times noted before the cut belong to the picture just decoded.
        int k = 0;
        for (int i = 0; i < 20; i++) {
            if (m_times[i].offset < 0 || size_t(m_times[i].offset) < frameEnd)
                continue;
            // Remaining offsets are shifted to match the shortened buffer. With entries at 0, 5000
            // and 7000 and a cut at 5000, the first is dropped and the others move to the front
            // with offsets 0 and 2000.
            m_times[k++] = {m_times[i].start, m_times[i].stop, m_times[i].offset - int64_t(frameEnd)};
        }
        // The entry of the picture just decoded is used up; a later one that
        // starts exactly at the cut belongs to the next picture.
        for (; k < 20; k++)
            m_times[k] = {0, 0, -1};
        // The rest of the data has moved to the front of the buffer, so old positions no longer
        // apply and the search starts over.
        scanFrom = 0;
        m_mpeg2FrameStart = -1;
        if (FAILED(result))
            break;
    }
    return result;
}

HRESULT CDXVADecoderFilter::DecodeSample(IMediaSample* sample)
{
    CAutoLock lock(&m_csReceive);
    BYTE* data = nullptr;
    if (FAILED(sample->GetPointer(&data)))
        return E_POINTER;
    const long length = sample->GetActualDataLength();
    REFERENCE_TIME start = INT64_MIN, stop = INT64_MIN;
    const HRESULT timeResult = sample->GetTime(&start, &stop);
    const bool hasTimes = SUCCEEDED(timeResult);
    // Without times both values become INT64_MIN. A start without a usable stop gets one average
    // frame: with a duration of 400000, a start of 800000 gives a stop of 1200000.
    if (!hasTimes) {
        start = stop = INT64_MIN;
    } else if (timeResult == VFW_S_NO_STOP_TIME || stop <= start) {
        stop = start + m_avgFrameDuration;
    }
    if (m_ctx) {
        m_ctx->reordered_opaque = start;
        if (StreamHasBFrames()) {
            // The two slots alternate, and the index is flipped after writing. Once sample 5 is
            // stored in slot 1, the index is 0, so RingTimes returns the times of sample 4 while
            // sample 5 is being decoded. This one-sample delay applies only to streams with
            // B-frames.
            m_ring[m_ringIndex][0] = start;
            m_ring[m_ringIndex][1] = stop;
            m_ringIndex ^= 1;
        }
    }
    if ((m_dxvaMode != 1 && m_dxvaMode != 2) || !m_codecDecoder)
        return E_UNEXPECTED;
    FollowStreamAspect();
    // The compressed buffer sizes of DXVA 1 were read for one uncompressed size, so a reconnected
    // output needs a new negotiation. In DXVA 2 mode the reconnection is made in GetSurfaceSample
    // instead.
    if (m_dxvaMode == 1 &&
        ReconnectOutput((Width() + 15) & ~15, (Height() + 15) & ~15, true, Width(), Height()) == S_OK) {
        AMVAUncompDataInfo uncomp = {DWORD((Width() + 15) & ~15), DWORD((Height() + 15) & ~15),
                                     static_cast<CDecoderOutputPin*>(m_pOutput)->UncompFormat()};
        m_codecDecoder->NegotiateDxva1Config(m_modeGuid, uncomp);
    }
    HRESULT hr;
    if (length <= 0)
        hr = S_OK;
    else if (VideoFormatTable()[m_codecIndex].codec == VideoCodec::Mpeg2)
        hr = DecodeMpeg2(data, size_t(length), hasTimes, start, stop);
    else
        hr = m_codecDecoder->DecodeFrame(data, size_t(length), start, stop);

    m_samples++;
    const DWORD now = GetTickCount();
    // Measures over spans of at least one second, in thousandths of a sample per second: 25
    // samples in 1000 ms give 25 * 1000000 / 1000 = 25000. A zero tick value means that no span
    // has begun. The unsigned difference stays right when the tick count wraps around.
    if (m_ticksAtMeasure == 0) {
        m_ticksAtMeasure = now;
        m_samplesAtMeasure = m_samples;
    } else if (now - m_ticksAtMeasure >= 1000) {
        m_measuredRate = int(int64_t(m_samples - m_samplesAtMeasure) * 1000000 / (now - m_ticksAtMeasure));
        m_ticksAtMeasure = now;
        m_samplesAtMeasure = m_samples;
    }
    return hr;
}

// ---- settings

HRESULT CDXVADecoderFilter::SetThreadCount(int count)
{
    CAutoLock lock(&m_settingsLock);
    m_threadCount = count;
    return S_OK;
}
int CDXVADecoderFilter::GetThreadCount()
{
    CAutoLock lock(&m_settingsLock);
    return m_threadCount;
}
HRESULT CDXVADecoderFilter::SetLoopFilterSkip(int level)
{
    CAutoLock lock(&m_settingsLock);
    m_loopFilterSkip = level;
    return S_OK;
}
int CDXVADecoderFilter::GetLoopFilterSkip()
{
    CAutoLock lock(&m_settingsLock);
    return m_loopFilterSkip;
}
HRESULT CDXVADecoderFilter::SetErrorDetection(int level)
{
    CAutoLock lock(&m_settingsLock);
    m_errorDetection = level;
    return S_OK;
}
int CDXVADecoderFilter::GetErrorDetection()
{
    CAutoLock lock(&m_settingsLock);
    return m_errorDetection;
}
HRESULT CDXVADecoderFilter::SetIdctAlgorithm(int algorithm)
{
    CAutoLock lock(&m_settingsLock);
    m_idct = algorithm;
    return S_OK;
}
int CDXVADecoderFilter::GetIdctAlgorithm()
{
    CAutoLock lock(&m_settingsLock);
    return m_idct;
}
// Returns null while the filter is in no graph. Otherwise the pointer leads to the member itself,
// so its content changes with the next connection or CloseCodec.
const GUID* CDXVADecoderFilter::GetDxvaModeGuid()
{
    CAutoLock lock(&m_settingsLock);
    return m_pGraph ? &m_modeGuid : nullptr;
}
HRESULT CDXVADecoderFilter::SetCodecMask(int mask)
{
    CAutoLock lock(&m_settingsLock);
    m_codecMask = mask;
    return S_OK;
}
int CDXVADecoderFilter::GetCodecMask()
{
    CAutoLock lock(&m_settingsLock);
    return m_codecMask;
}
LPCWSTR CDXVADecoderFilter::GetAdapterDescription()
{
    CAutoLock lock(&m_settingsLock);
    return m_adapter.description.c_str();
}
// Zero switches FollowStreamAspect off; any other value takes effect the next time a sample or
// surface is handled.
HRESULT CDXVADecoderFilter::SetAspectRatioMode(int mode)
{
    CAutoLock lock(&m_settingsLock);
    m_aspectMode = mode;
    return S_OK;
}
int CDXVADecoderFilter::GetAspectRatioMode()
{
    CAutoLock lock(&m_settingsLock);
    return m_aspectMode;
}

// Each output pointer may be null when the caller does not want that value.
HRESULT CDXVADecoderFilter::GetDecoderInfo(int* inputWidth, int* inputHeight, int* fourcc, int* frameRate,
                                           int* outputWidth, int* outputHeight, int* outputFourcc, int* measuredRate)
{
    CAutoLock lock(&m_settingsLock);
    if (inputWidth)
        *inputWidth = m_nativeWidth;
    if (inputHeight)
        *inputHeight = m_nativeHeight;
    if (fourcc)
        *fourcc = m_codecIndex >= 0 ? int(VideoFormatTable()[m_codecIndex].fourcc) : 0;
    // The rate is given in thousandths, like the measured one: a duration of 400000 gives 25000,
    // or 25 frames per second. A duration of 4 would give 2500000000 and is capped at INT_MAX.
    if (frameRate)
        // The stand-in duration of 1 for a format without one would overflow the rate.
        *frameRate = m_formatHasDuration ? int(std::min<int64_t>(10000000000LL / m_avgFrameDuration, INT_MAX)) : 0;
    if (outputWidth)
        *outputWidth = m_width;
    if (outputHeight)
        *outputHeight = m_height;
    if (outputFourcc)
        *outputFourcc = int(MAKEFOURCC('D', 'X', 'V', 'A'));
    if (measuredRate)
        *measuredRate = m_measuredRate;
    return S_OK;
}

namespace {

int H264RefFrames(const std::vector<BYTE>& extra)
{
    return H264SpsRefFrames(extra.data(), extra.size());
}

}  // namespace
