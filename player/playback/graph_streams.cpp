/*
 * Lists and switches the streams of the graph's stream-selection filter. StreamSelector finds the
 * interface and the stream count, and WalkStreams filters the streams by kind and numbers them for
 * a visitor. ForEachGraphStream passes that walk to the caller, while EnableGraphStream uses it to
 * turn a number within the kind back into the filter's own index. Nothing is kept between calls,
 * so a number holds only as long as the filter's stream list stays the same.
 */
#include "player/playback/graph_streams.h"

#include "platform/atl/atlbase.h"

#include <control.h>
#include <uuids.h>

#include "framework/dshow/media_queries.h"
#include "platform/dshow/mtype.h"
#include "player/graph/playback_state.h"

namespace OvMMPlayer {

namespace {

// Subtitle streams the splitters offer: text, DVD sub-pictures and the two
// picture subtitle kinds.
constexpr GUID kSubtitleSubtypes[] = {
    {0x04EBA53E, 0x9330, 0x436C, {0x91, 0x33, 0x55, 0x3E, 0xC8, 0x70, 0x31, 0xDC}},
    {0xE06D802D, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}},
    {0xDA5B82EE, 0x6BD2, 0x426F, {0xBF, 0x1E, 0x30, 0x11, 0x2D, 0xA7, 0x8A, 0xE1}},
    {0x7B57308F, 0x5154, 0x4C36, {0xB9, 0x03, 0x52, 0xFE, 0x76, 0xE1, 0x84, 0xFC}},
};

// The count is meaningful only when the returned pointer is not null; a missing graph, filter or
// interface and a failing Count look alike to the caller.
CComPtr<IAMStreamSelect> StreamSelector(IFilterGraph* graph, DWORD* count)
{
    CComPtr<IAMStreamSelect> select;
    IBaseFilter* filter = graph ? FindStreamSelectFilter(graph) : nullptr;
    if (!filter || FAILED(filter->QueryInterface(IID_IAMStreamSelect, reinterpret_cast<void**>(&select))) || !select)
        return nullptr;
    if (FAILED(select->Count(count)))
        return nullptr;
    return select;
}

// Calls visit(index in the filter, number among the kind, flags, name) for
// each stream of the kind until it returns true.
void WalkStreams(IAMStreamSelect* select, DWORD count, StreamKind kind,
                 const std::function<bool(long, int, DWORD, const std::wstring&)>& visit)
{
    int number = 0;
    for (DWORD i = 0; i < count; ++i) {
        AM_MEDIA_TYPE* type = nullptr;
        DWORD flags = 0;
        WCHAR* text = nullptr;
        // A stream whose Info fails is passed over and uses up no number.
        if (FAILED(select->Info(static_cast<long>(i), &type, &flags, nullptr, nullptr, &text, nullptr, nullptr)))
            continue;
        const bool ofKind = IsStreamOfKind(type, kind);
        if (type)
            DeleteMediaType(type);
        // Info allocates the type and the name for the caller. The name is copied and both are
        // freed before the visit, so an early stop leaks nothing.
        const std::wstring name = text ? text : L"";
        CoTaskMemFree(text);
        // The number advances only for a matching stream: with audio, subtitle, audio in the
        // filter, the audio streams get numbers 0 and 1 at indexes 0 and 2.
        if (ofKind && visit(static_cast<long>(i), number++, flags, name))
            return;
    }
}

}  // namespace

bool IsStreamOfKind(const AM_MEDIA_TYPE* type, StreamKind kind)
{
    if (!type)
        return false;
    // Audio is told by major type, where GUID_NULL also counts; subtitles are told by subtype
    // alone.
    if (kind == StreamKind::kAudio) {
        const GUID& major = type->majortype;
        return major == MEDIATYPE_Audio || major == MEDIATYPE_MPEG2_PES || major == MEDIATYPE_MPEG2_PACK ||
               major == MEDIATYPE_DVD_ENCRYPTED_PACK || major == GUID_NULL;
    }
    for (const GUID& subtype : kSubtitleSubtypes)
        if (type->subtype == subtype)
            return true;
    return false;
}

bool ForEachGraphStream(IFilterGraph* graph, StreamKind kind,
                        const std::function<bool(int number, const std::wstring& name, bool enabled)>& visit)
{
    DWORD count = 0;
    CComPtr<IAMStreamSelect> select = StreamSelector(graph, &count);
    if (!select)
        return false;
    WalkStreams(select, count, kind, [&](long, int number, DWORD flags, const std::wstring& name) {
        return visit(number, name, (flags & AMSTREAMSELECTINFO_ENABLED) != 0);
    });
    return true;
}

StreamChoice EnableGraphStream(IFilterGraph* graph, StreamKind kind, int n, std::wstring* name)
{
    DWORD count = 0;
    CComPtr<IAMStreamSelect> select = StreamSelector(graph, &count);
    if (!select)
        return StreamChoice::kNoSelector;
    long index = -1;
    DWORD flags = 0;
    WalkStreams(select, count, kind, [&](long i, int number, DWORD f, const std::wstring& found) {
        if (number != n)
            return false;
        index = i;
        flags = f;
        if (name)
            *name = found;
        return true;
    });
    if (index < 0)
        return StreamChoice::kNotFound;
    // Leaving here spares the running graph a stop and restart.
    if (flags & AMSTREAMSELECTINFO_ENABLED)
        return StreamChoice::kWasEnabled;
    CComQIPtr<IMediaControl> control(graph);
    CComQIPtr<IMediaSeeking> seeking(graph);
    // The state has to be saved before the switch, because the graph is stopped for it and
    // RestoreState needs the saved value.
    const Util::PlaybackState saved = Util::StopKeepingState(control, seeking);
    select->Enable(index, AMSTREAMSELECTENABLE_ENABLE);
    Util::RestoreState(control, seeking, saved);
    return StreamChoice::kEnabled;
}

}  // namespace OvMMPlayer
