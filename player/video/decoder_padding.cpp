#include "player/video/decoder_padding.h"

#include "framework/threading/singleton.h"
#include "player/filters/video/video_decoder_settings.h"
#include "player/graph/filter_director.h"
#include "player/graph/graph_neighbours.h"

LONG DecoderPaddingRows()
{
    // Presenters draw on the streaming thread. The window thread holds the
    // graph lock while it stops the graph, which waits for this frame, so
    // waiting for the lock here could never end.
    CRITICAL_SECTION* lock = GraphStateLock().Native();
    if (!::TryEnterCriticalSection(lock))
        return -1;
    CComPtr<IBaseFilter> decoder = Singleton<OvMMPlayer::Util::FilterDirector>::Instance()->GetVideoDecoder();
    ::LeaveCriticalSection(lock);
    CComQIPtr<IVideoDecoderSettings> info = decoder.p;
    int pictureHeight = 0, outputHeight = 0;
    if (!info || FAILED(info->GetDecoderInfo(nullptr, &pictureHeight, nullptr, nullptr, nullptr, &outputHeight, nullptr,
                                             nullptr)))
        return 0;
    return outputHeight > pictureHeight ? outputHeight - pictureHeight : 0;
}
