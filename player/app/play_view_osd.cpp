// The play view's OSD slots and its on-screen message.
#include "player/app/play_view.h"

#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"
#include "platform/atl/atlbase.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/graph/filter_director.h"
#include "player/playback/player.h"
#include "player/video/image_osd.h"
#include "player/video/osd.h"

namespace {

// Ogg, MP4 and MPEG program streams: the transform shows no OSD text for them.
bool TransformShowsNoText(int mediaKind)
{
    return mediaKind == 6 || mediaKind == 8 || mediaKind == 9;
}

CComPtr<IUnknown> TransformControl()
{
    return Singleton<FilterDirector>::Instance()->GetTransformControl();
}

}  // namespace

void CPlayView::ShowOsdMessage(const CString& text, UINT milliseconds, bool restartClock)
{
    if (restartClock)
        m_osdClockTick = GetTickCount();
    m_osdSlots.SetOsdMessage(text.GetString(), 3000);
    RepaintLogoForMessage(3000);
    if (TransformShowsNoText(Singleton<FilterDirector>::Instance()->GetMediaKind()))
        return;
    CComPtr<ovavf::IVideoTransformInfo> info;
    if (CComPtr<IUnknown> control = TransformControl())
        control->QueryInterface(ovavf::IID_IVideoTransformInfo, reinterpret_cast<void**>(&info));
    if (info)
        info->ShowOsdText(text.GetString(), static_cast<int>(milliseconds));
}

void CPlayView::ClearGraphOsd()
{
    OsdLock lock(&m_osdSlots);
    m_osdSlots.SetOsd(1, nullptr);
    m_osdSlots.SetOsd(2, nullptr);
}

void CPlayView::SlotImageOsd()
{
    OsdLock lock(&m_osdSlots);
    if (m_osdSlots.GetOsd(2))
        return;
    CComPtr<ovavf::ITransformControl> features;
    if (CComPtr<IUnknown> control = TransformControl())
        control->QueryInterface(ovavf::IID_ITransformControl, reinterpret_cast<void**>(&features));
    if (features)
        m_osdSlots.SetOsd(2, new OvMMPlayer::ImageOSD(features));
}

void CPlayView::ShowOpenedMediaOsd()
{
    if (!m_player)
        return;
    const size_t slash = m_mediaPath.find_last_of(L"\\/");
    const std::wstring name = slash == std::wstring::npos ? m_mediaPath : m_mediaPath.substr(slash + 1);
    CString text;
    text.Format(L"[ %s ]", name.c_str());
    ShowOsdMessage(text, 3000, true);
    if (!m_player->IsAudioOnly() && !Singleton<FilterDirector>::Instance()->FindAudioRenderer())
        ShowOsdMessage(Singleton<LanguageText>::Instance()->GetText(L"//osd/nosound_msg").c_str(), 3000, false);
}
