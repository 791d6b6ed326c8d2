// GUID-to-name table for log lines and test messages.
#include "platform/dshow/mtype.h"

#include <dvdmedia.h>

// The one shared instance. Lookups through it read only the constant table below.
CGuidNameList GuidNames;

namespace {
// Owns neither pointer. Both refer to static storage, GUID constants and string literals, so a
// name handed out stays valid for the life of the program.
struct GuidName {
    const GUID* guid;
    const char* name;
};

// Takes the address of the constant and turns its spelling into the name: G(MEDIATYPE_Video)
// becomes {&MEDIATYPE_Video, "MEDIATYPE_Video"}. The name therefore cannot drift from the
// identifier.
#define G(x)                                                                                                           \
    {                                                                                                                  \
        &x, #x                                                                                                         \
    }
// Holds addresses rather than GUID copies, so the table is a compile-time constant and does not
// depend on the order in which static objects are initialised. If two entries had equal values,
// the earlier one would supply the name.
const GuidName kNames[] = {
    G(GUID_NULL),
    G(MEDIATYPE_Video),
    G(MEDIATYPE_Audio),
    G(MEDIATYPE_Text),
    G(MEDIATYPE_Midi),
    G(MEDIATYPE_Stream),
    G(MEDIATYPE_Interleaved),
    G(MEDIATYPE_File),
    G(MEDIATYPE_ScriptCommand),
    G(MEDIATYPE_AUXLine21Data),
    G(MEDIATYPE_Timecode),
    G(MEDIATYPE_MPEG2_PES),
    G(MEDIATYPE_DVD_ENCRYPTED_PACK),
    G(MEDIATYPE_MPEG1SystemStream),
    G(MEDIATYPE_AnalogVideo),
    G(MEDIATYPE_AnalogAudio),
    G(MEDIASUBTYPE_RGB1),
    G(MEDIASUBTYPE_RGB4),
    G(MEDIASUBTYPE_RGB8),
    G(MEDIASUBTYPE_RGB565),
    G(MEDIASUBTYPE_RGB555),
    G(MEDIASUBTYPE_RGB24),
    G(MEDIASUBTYPE_RGB32),
    G(MEDIASUBTYPE_ARGB32),
    G(MEDIASUBTYPE_YUY2),
    G(MEDIASUBTYPE_UYVY),
    G(MEDIASUBTYPE_YV12),
    G(MEDIASUBTYPE_NV12),
    G(MEDIASUBTYPE_IYUV),
    G(MEDIASUBTYPE_YVYU),
    G(MEDIASUBTYPE_Avi),
    G(MEDIASUBTYPE_Asf),
    G(MEDIASUBTYPE_WAVE),
    G(MEDIASUBTYPE_AU),
    G(MEDIASUBTYPE_AIFF),
    G(MEDIASUBTYPE_MPEG1System),
    G(MEDIASUBTYPE_MPEG1Video),
    G(MEDIASUBTYPE_MPEG1Audio),
    G(MEDIASUBTYPE_MPEG1Packet),
    G(MEDIASUBTYPE_MPEG1Payload),
    G(MEDIASUBTYPE_MPEG1VideoCD),
    G(MEDIASUBTYPE_MPEG2_VIDEO),
    G(MEDIASUBTYPE_MPEG2_AUDIO),
    G(MEDIASUBTYPE_MPEG2_PROGRAM),
    G(MEDIASUBTYPE_MPEG2_TRANSPORT),
    G(MEDIASUBTYPE_DOLBY_AC3),
    G(MEDIASUBTYPE_DVD_LPCM_AUDIO),
    G(MEDIASUBTYPE_PCM),
    G(MEDIASUBTYPE_IEEE_FLOAT),
    G(MEDIASUBTYPE_DRM_Audio),
    G(MEDIASUBTYPE_Line21_BytePair),
    G(FORMAT_None),
    G(FORMAT_VideoInfo),
    G(FORMAT_VideoInfo2),
    G(FORMAT_WaveFormatEx),
    G(FORMAT_MPEGVideo),
    G(FORMAT_MPEGStreams),
    G(FORMAT_MPEG2Video),
    G(FORMAT_DvInfo),
    G(TIME_FORMAT_NONE),
    G(TIME_FORMAT_FRAME),
    G(TIME_FORMAT_BYTE),
    G(TIME_FORMAT_SAMPLE),
    G(TIME_FORMAT_FIELD),
    G(TIME_FORMAT_MEDIA_TIME),
    G(CLSID_FilterGraph),
    G(CLSID_MemoryAllocator),
    G(CLSID_SystemClock),
    G(CLSID_FilterMapper2),
    G(CLSID_AsyncReader),
    G(CLSID_AviSplitter),
    G(CLSID_DSoundRender),
    G(CLSID_VideoRenderer),
    G(CLSID_VideoMixingRenderer9),
    G(IID_IUnknown),
    G(IID_IBaseFilter),
    G(IID_IPin),
    G(IID_IMemInputPin),
    G(IID_IMemAllocator),
    G(IID_IMediaSample),
    G(IID_IMediaSample2),
    G(IID_IMediaSeeking),
    G(IID_IMediaPosition),
    G(IID_IAsyncReader),
    G(IID_IQualityControl),
    G(IID_IMediaFilter),
    G(IID_IPersist),
    G(IID_IEnumPins),
    G(IID_IEnumMediaTypes),
    G(IID_IReferenceClock),
    G(IID_IFileSourceFilter),
    G(IID_IClassFactory),
};
#undef G
}  // namespace

// Searches the table from the top, which is fast enough for logs and test messages but not meant
// for a hot path. The result is never null, so it can go straight into a format string, and the
// caller must not free it.
const char* CGuidNameList::operator[](const GUID& guid) const
{
    for (const auto& n : kNames) {
        // Compares the 16 bytes rather than the addresses, so a GUID copied out of a media type is
        // found too.
        if (IsEqualGUID(*n.guid, guid))
            return n.name;
    }
    // The same text serves each GUID outside the table, so two unknown ones cannot be told apart
    // by it.
    return "Unknown GUID Name";
}
