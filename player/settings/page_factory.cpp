#include "player/settings/page_factory.h"

#include "player/settings/pages/page_assoc.h"
#include "player/settings/pages/page_audio.h"
#include "player/settings/pages/page_audio_codec.h"
#include "player/settings/pages/page_device.h"
#include "player/settings/pages/page_dsp_plugin.h"
#include "player/settings/pages/page_filter_priority.h"
#include "player/settings/pages/page_general.h"
#include "player/settings/pages/page_image_size.h"
#include "player/settings/pages/page_play.h"
#include "player/settings/pages/page_seek_time.h"
#include "player/settings/pages/page_set_audio_codec.h"
#include "player/settings/pages/page_set_codec_filter.h"
#include "player/settings/pages/page_set_osd.h"
#include "player/settings/pages/page_shortcut.h"
#include "player/settings/pages/page_shortcut_rv.h"
#include "player/settings/pages/page_skip.h"
#include "player/settings/pages/page_source_filter.h"
#include "player/settings/pages/page_subtitle.h"
#include "player/settings/pages/page_subtitle_folder.h"
#include "player/settings/pages/page_video.h"
#include "player/settings/pages/page_video_codec.h"

namespace OvMMPlayer::Option {

namespace {

const int kParents[21] = {kNoParent, 0,         0,  0,         kNoParent, 4,         5,  5,  5,         5,        4,
                          4,         kNoParent, 12, kNoParent, 14,        kNoParent, 16, 16, kNoParent, kNoParent};

template <class T>
Page* Make(Director* director, PageHandler* handler)
{
    return new T(director, handler);
}

}  // namespace

int GetParentPageIndex(int index)
{
    return index >= 0 && index < 21 ? kParents[index] : -2;
}

Page* ConstructPage(int index, Director* director, PageHandler* handler)
{
    using Maker = Page* (*)(Director*, PageHandler*);
    // In PageIndex order.
    static const Maker kMakers[21] = {
        Make<PageGeneral>,    Make<PageShortcut>,       Make<PageShortcutRV>,   Make<PageSetOSD>,
        Make<PagePlay>,       Make<PageSetCodecFilter>, Make<PageSourceFilter>, Make<PageVideoCodec>,
        Make<PageAudioCodec>, Make<PageFilterPriority>, Make<PageSeekTime>,     Make<PageSkip>,
        Make<PageSubtitle>,   Make<PageSubtitleFolder>, Make<PageVideo>,        Make<PageImageSize>,
        Make<PageAudio>,      Make<PageSetAudioCodec>,  Make<PageDspPlugin>,    Make<PageDevice>,
        Make<PageAssoc>,
    };
    if (index < 0 || index >= 21)
        return nullptr;
    return kMakers[index](director, handler);
}

}  // namespace OvMMPlayer::Option
