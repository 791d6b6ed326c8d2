// The three filter-list pages: their formats, controls and row labels.
#include "player/settings/pages/page_audio_codec.h"
#include "player/settings/pages/page_source_filter.h"
#include "player/settings/pages/page_video_codec.h"

namespace OvMMPlayer::Option {

namespace {

const wchar_t* const kSourceKeys[] = {L"AVI",    L"FLV", L"MKV",       L"MP4_MOV", L"MPA",
                                      L"PS_PVA", L"TS",  L"SHOUTcast", L"OGG",     L"MPEG1"};
const wchar_t* const kSourceLabels[] = {L"AVI",          L"FLV",      L"Matroska",  L"MP4/MOV", L"MPEG Audio",
                                        L"MPEG2 PS/PVA", L"MPEG2 TS", L"SHOUTcast", L"Ogg",     L"MPEG1"};
const wchar_t* const kVideoKeys[] = {L"MPEG1", L"MPEG2", L"XVID", L"DIVX", L"VC1/WMV7/8/9", L"AVC1", L"H264"};
const wchar_t* const kAudioKeys[] = {L"MPEG1", L"MPEG2", L"Mp3", L"AC3", L"AAC", L"DTS", L"Vorbis"};

template <size_t N>
CString Label(const wchar_t* const (&labels)[N], int index)
{
    return index >= 0 && index < static_cast<int>(N) ? CString(labels[index]) : CString();
}

}  // namespace

void PageSourceFilter::FillValueTable()
{
    FillListRows(m_rows, kSourceKeys, 10, 10240);
}
void PageSourceFilter::FillControlTable()
{
    FillListControls(m_controls);
}
CString PageSourceFilter::GetEntryName(int index) const
{
    return Label(kSourceLabels, index);
}

void PageVideoCodec::FillValueTable()
{
    FillListRows(m_rows, kVideoKeys, 7, 10496);
}
void PageVideoCodec::FillControlTable()
{
    FillListControls(m_controls);
}
CString PageVideoCodec::GetEntryName(int index) const
{
    return Label(kVideoKeys, index);
}

void PageAudioCodec::FillValueTable()
{
    FillListRows(m_rows, kAudioKeys, 7, 10752);
}
void PageAudioCodec::FillControlTable()
{
    FillListControls(m_controls);
}
CString PageAudioCodec::GetEntryName(int index) const
{
    return Label(kAudioKeys, index);
}

}  // namespace OvMMPlayer::Option
