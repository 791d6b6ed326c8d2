#pragma once
// The fixed indexes of the option pages, in the order ConstructPage makes
// their classes (page_factory.cpp).
namespace OvMMPlayer::Option {

enum PageIndex : int {
    kGeneralPage = 0,
    kShortcutPage,
    kShortcutRVPage,
    kSetOsdPage,
    kPlayPage,
    kSetCodecFilterPage,
    kSourceFilterPage,
    kVideoCodecPage,
    kAudioCodecPage,
    kFilterPriorityPage,
    kSeekTimePage,
    kSkipPage,
    kSubtitlePage,
    kSubtitleFolderPage,
    kVideoPage,
    kImageSizePage,
    kAudioPage,
    kSetAudioPage,
    kDspPluginPage,
    kDevicePage,
    kAssocPage,
};

}  // namespace OvMMPlayer::Option
