#include "player/app/picture_subtitles.h"

#include "player/playback/graph_streams.h"

using OvMMPlayer::ForEachGraphStream;
using OvMMPlayer::StreamKind;

std::wstring CurrentPictureSubtitleName(IFilterGraph* graph)
{
    std::wstring result;
    ForEachGraphStream(graph, StreamKind::kSubtitle, [&](int, const std::wstring& name, bool enabled) {
        if (enabled)
            result = name;
        return enabled;
    });
    return result;
}

int CountPictureSubtitles(IFilterGraph* graph)
{
    int count = 0;
    ForEachGraphStream(graph, StreamKind::kSubtitle, [&](int, const std::wstring& name, bool) {
        if (name != L"No SubPicture")
            ++count;
        return false;
    });
    return count;
}
