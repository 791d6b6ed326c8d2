#include "player/settings/pages/page_set_codec_filter.h"

namespace OvMMPlayer::Option {

void PageSetCodecFilter::FillControlTable()
{
    m_controls[0] = {kCtrlPage, nullptr, nullptr, L""};
    m_controls[1] = {kCtrlButton, nullptr, nullptr, L"source_filter"};
    m_controls[2] = {kCtrlButton, nullptr, nullptr, L"video_codec"};
    m_controls[3] = {kCtrlButton, nullptr, nullptr, L"audio_codec"};
    m_controls[4] = {kCtrlButton, nullptr, nullptr, L"property"};
    m_controls[5] = {kCtrlButton, nullptr, nullptr, L"ok"};
    m_controls[6] = {kCtrlButton, nullptr, nullptr, L"cancel"};
}

}  // namespace OvMMPlayer::Option
