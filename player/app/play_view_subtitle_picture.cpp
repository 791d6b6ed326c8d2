// The subtitle picture over the video, refreshed on the view's 100 ms timer
// and when media has opened.
#include "player/app/play_view.h"

#include "framework/threading/singleton.h"
#include "platform/ovavf/ovavf_interfaces.h"
#include "player/app/subtitle_picture.h"
#include "player/graph/filter_director.h"
#include "player/playback/player.h"
#include "player/playback/player_neighbours.h"
#include "player/settings/page_index.h"

using KW::System::Threading::Sync::ScopedLock;
using OvMMPlayer::Util::FilterDirector;

namespace {

using OvMMPlayer::Option::kSubtitlePage;
constexpr int kOutputDevice = 0;

// Queries an object for an interface by explicit IID. A null object or a refused query gives a
// null pointer, so the caller needs just one test.
template <typename T>
CComPtr<T> Ask(IUnknown* object, const IID& iid)
{
    CComPtr<T> out;
    if (object)
        object->QueryInterface(iid, reinterpret_cast<void**>(&out));
    return out;
}

}  // namespace

// Runs one refresh under the view's lock: choose how the subtitle reaches the screen, tell the
// transform the time, then fetch the picture and hand it to the overlay. While media is loading or
// without a player it does nothing.
void CPlayView::UpdateSubtitlePicture()
{
    ScopedLock lock(m_lock);
    if (IsLoading() || !m_player)
        return;
    FilterDirector* director = Singleton<FilterDirector>::Instance();
    CComPtr<IUnknown> unknown = director->GetTransformControl();
    CComPtr<ovavf::ISubtitleControl> control = Ask<ovavf::ISubtitleControl>(unknown, ovavf::IID_ISubtitleControl);
    // Both interfaces are asked of the same transform and either may be missing. Without features,
    // burning counts as false.
    CComPtr<ovavf::ITransformControl> features = Ask<ovavf::ITransformControl>(unknown, ovavf::IID_ITransformControl);
    const bool burning = features && features->IsFeatureOn(ovavf::feature::kSubtitlesBurned) != 0;
    int outputDevice = 0;
    // Puts the default back if a failed read left something else in the variable.
    if (!OvMMPlayer::Player::ReadOptionNumber(kSubtitlePage, kOutputDevice, &outputDevice))
        outputDevice = 0;
    const SubtitlePictureWay way = ChooseSubtitlePictureWay(burning, director->GetAllocatorPresenter() != nullptr,
                                                            director->GetRendererKind(), outputDevice);
    CComQIPtr<IMediaSeeking> seeking(director->GetGraph().p);
    // Used here only as a sign that the graph can seek; the position itself comes from the player.
    // The lambda uses control unchecked, so it may be called only after the null tests below.
    auto tellTiming = [&] {
        if (seeking)
            control->SetTiming(SubtitleFrameRate(m_player->GetFrameDuration()),
                               SubtitlePictureTime(m_player->GetPosition()));
    };
    switch (way) {
    case SubtitlePictureWay::kNothing: return;
    case SubtitlePictureWay::kClearBitmap: m_overlayBitmap.Clear(); return;
    case SubtitlePictureWay::kPresenter:
        if (!control)
            return;
        // An output device of 1 passes false here; any other value, including the default 0,
        // passes true.
        control->SetPictureTarget(outputDevice != 1);
        tellTiming();
        return;
    case SubtitlePictureWay::kBitmap: break;
    }
    if (!control)
        return;
    control->SetPictureTarget(FALSE);
    // The transform is told the native size only while it doesn't know one. The picture state
    // restarts at 0 with it, as GetPicture below reads and updates that state.
    if (features && !control->IsVideoSizeKnown()) {
        const SIZE size = m_player->GetNativeVideoSize();
        control->SetVideoSize(size.cx, size.cy);
        m_subtitlePictureState = 0;
    }
    tellTiming();
    HBITMAP bitmap = nullptr;
    RECT destination{};
    // On success the bitmap may still be null. A bitmap that does come back is this view's to
    // delete.
    if (FAILED(control->GetPicture(SubtitlePictureTime(m_player->GetPosition()), &bitmap, &destination,
                                   kSubtitleColorKey, &m_subtitlePictureState))) {
        m_overlayBitmap.Clear();
        return;
    }
    if (!bitmap)
        return;  // no line now: the overlay keeps what it showed
    const SIZE aspect = m_player->CalcAspectPair();
    const RECT reference{0, 0, aspect.cx, aspect.cy};
    m_overlayBitmap.SetBitmap(bitmap, destination, reference, kSubtitleColorKey);
    // On failure the bitmap never reaches m_subtitleBitmap, so it has to be deleted in this
    // branch, after the overlay has let go of it.
    if (FAILED(m_overlayBitmap.Show())) {
        // No mixer takes the bitmap (the plain renderer; Wine's VMR mixers):
        // the transform draws the lines into the frames from now on.
        m_overlayBitmap.Clear();
        ::DeleteObject(bitmap);
        control->SetSubtitleOutputMode(1);
        return;
    }
    // The mixer's memory DC now holds the new picture; the old one can go.
    if (m_subtitleBitmap)
        ::DeleteObject(m_subtitleBitmap);
    // From here the member owns the handle, until the next picture replaces it or
    // DetachOverlayBitmap deletes it.
    m_subtitleBitmap = bitmap;
}

// The overlay lets go first and the handle is deleted after that. Setting the member to null keeps
// a second call, or the next refresh, from deleting the same handle again.
void CPlayView::DetachOverlayBitmap()
{
    m_overlayBitmap.Detach();
    if (m_subtitleBitmap)
        ::DeleteObject(m_subtitleBitmap);
    m_subtitleBitmap = nullptr;
}

// Connects the overlay to whatever will mix its bitmap. With neither a collected mixer nor a kept
// video renderer, nothing is attached.
void CPlayView::AttachOverlayBitmap()
{
    // The EVR mixer bitmap that the graph builder collected, else the kept renderer's.
    constexpr IID kIIDVideoMixerBitmap = {0x814C7B20, 0x0FDB, 0x4EEC, {0xAF, 0x8F, 0xF9, 0x57, 0xC8, 0xF6, 0x9E, 0xDC}};
    FilterDirector* director = Singleton<FilterDirector>::Instance();
    CComPtr<IMFVideoMixerBitmap> mixer;
    // The result code is not needed: mixer stays null when the graph has collected none, and the
    // renderer is tried instead.
    if (CComPtr<IGraphBuilder2> graph = director->GetGraph())
        graph->FindCollectedInterface(kIIDVideoMixerBitmap, reinterpret_cast<void**>(&mixer), FALSE);
    if (mixer)
        m_overlayBitmap.AttachEVR(m_hWnd, mixer);
    else if (CComPtr<IBaseFilter> renderer = director->GetVideoRenderer())
        m_overlayBitmap.AttachVMR(m_hWnd, renderer);
}
