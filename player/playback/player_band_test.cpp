// The layout through an allocator-presenter: the subtitle band beside the
// picture and what the presenter is handed. Wine's Video Renderer draws; a
// recording presenter stands for ours, which needs a device not here.
#include "player/playback/player.h"

#include "framework/threading/singleton.h"
#include "player/graph/filter_director.h"
#include "player/graph/graph_neighbours.h"
#include "player/playback/player_interfaces.h"
#include "player/playback/player_neighbours.h"
#include "player/playback/testing/playback_rig.h"
#include "player/settings/page_index.h"

#include <gtest/gtest.h>

#include <dshow.h>

#include <fstream>
#include <vector>

using namespace OvMMPlayer::Player;
using PlaybackTest::ClipPath;
using PlaybackTest::Equal;
using PlaybackTest::Rig;
using PlaybackTest::Text;

namespace {

using OvMMPlayer::Option::kSubtitlePage;
using OvMMPlayer::Option::kVideoPage;

// Both interfaces derive from IUnknown, so the object holds two IUnknown parts and one set of
// overrides serves them. Methods that the layout tests read back store their arguments in public
// fields; the rest mostly answer E_NOTIMPL.
class RecordingPresenter final : public ISubtitlePresenter, public IPresenterVideoState {
public:
    virtual ~RecordingPresenter() = default;
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        // IUnknown is answered through the same base each time, as COM compares objects by that
        // pointer. The other base needs its own cast because its address differs.
        if (iid == IID_IUnknown || iid == IID_ISubtitlePresenter)
            *out = static_cast<ISubtitlePresenter*>(this);
        else if (iid == IID_IPresenterVideoState)
            *out = static_cast<IPresenterVideoState*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return InterlockedIncrement(&refs_); }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The count is kept in a local because refs_ no longer exists once the object has deleted
        // itself.
        const LONG r = InterlockedDecrement(&refs_);
        if (!r)
            delete this;
        return r;
    }
    HRESULT STDMETHODCALLTYPE CreateRenderer(IUnknown**) override { return E_NOTIMPL; }
    SIZE STDMETHODCALLTYPE GetVideoSize(bool correctAspect) override
    {
        // Notes whether the corrected size was asked for, but returns the same size either way, so
        // a test checks the flag separately.
        sizeAsks.push_back(correctAspect);
        return videoSize;
    }
    HRESULT STDMETHODCALLTYPE SetPosition(RECT window, RECT video) override
    {
        windowRect = window;
        videoRect = video;
        ++positions;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Paint(bool) override
    {
        ++paints;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetTime(SubtitleTime) override { return E_NOTIMPL; }
    double STDMETHODCALLTYPE GetFrameRate() override { return 25; }
    HRESULT STDMETHODCALLTYPE SetProvider(ISubtitleImageProvider*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invalidate(SubtitleTime) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDIB(BYTE*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetVideoAngle(float, float, float, bool) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved13(void*, void*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved14(void*, void*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetLimitRect(RECT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCurrentTimes(SubtitleTime*, SubtitleTime*) override { return E_NOTIMPL; }
    bool STDMETHODCALLTYPE GetBelowVideo() override { return false; }
    HRESULT STDMETHODCALLTYPE SetBelowVideo(bool) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTexts(SubtitleTime, SubtitleTextArray*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetTiming(int, int, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetAutoPaint(bool) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RequestFlushOnRewind(SubtitleTime) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ResetTextureSize() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetVideoVisible(bool visible) override
    {
        visibility.push_back(visible);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetOverlayRect(const RECT* rect) override
    {
        // Copies the rectangle, since the pointer refers to the caller's variable and may not
        // outlive the call.
        overlay = *rect;
        return S_OK;
    }

    SIZE videoSize = {320, 240};
    RECT windowRect = {}, videoRect = {}, overlay = {};
    int positions = 0, paints = 0;
    std::vector<bool> sizeAsks, visibility;

private:
    // Starts with the creator's reference, which the fixture passes on through the output pointer
    // without adding another.
    volatile LONG refs_ = 1;
};

// Opens a real clip with the recording presenter in place and sets the options so that a subtitle
// band is wanted. Each test begins from this state and changes single options.
class BandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Renderer kind 6 with the recording presenter in front of Wine's Video Renderer.
        GetGraphNeighbours().createPresenter = [this](REFCLSID, HWND, IUnknown** object, IBaseFilter** renderer) {
            HRESULT hr = CoCreateInstance(CLSID_VideoRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                          reinterpret_cast<void**>(renderer));
            if (FAILED(hr))
                return hr;
            // The raw pointer is kept for reading the records and adds no reference; the object
            // lives as long as the holder of the output pointer keeps it.
            presenter_ = new RecordingPresenter;
            *object = static_cast<ISubtitlePresenter*>(presenter_);
            return S_OK;
        };
        // The hook above has to be installed first, because opening the clip is what calls it and
        // so sets presenter_.
        ASSERT_TRUE(rig_.Open(ClipPath(L"keys.avi"), {6, true}));
        // Ends the set-up early if another renderer was chosen, as the tests would then use a
        // presenter that is not part of the graph.
        ASSERT_EQ(Singleton<FilterDirector>::Instance()->GetRendererKind(), 6);
        GetPlayerNeighbours().scaleOsds = [this](float scale) { osdScales.push_back(scale); };
        player_ = rig_.MakePlayer();

        // A loaded subtitle file gives the transform a text stream.
        const std::wstring srt = PlaybackTest::ClipPath(L"band.srt");
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before it is loaded below.
        std::ofstream(srt.c_str()) << "1\n00:00:00,000 --> 00:00:05,000\nline\n";
        CComPtr<ovavf::ISubtitleControl> subtitles;
        Singleton<FilterDirector>::Instance()->GetTransformControl()->QueryInterface(
            ovavf::IID_ISubtitleControl, reinterpret_cast<void**>(&subtitles));
        ASSERT_TRUE(subtitles);
        CComBSTR path(srt.c_str());
        ASSERT_EQ(subtitles->LoadSubtitleFile(path), S_OK);

        // The band's options: the presenter draws the subtitles, which extend the video.
        rig_.SetOption(kSubtitlePage, 0, 1);    // "OutputDevice"
        rig_.SetOption(kSubtitlePage, 1, 1);    // "ShowSubtitle"
        rig_.SetOption(kSubtitlePage, 4, 1);    // "ExtendVideo"
        rig_.SetOption(kSubtitlePage, 5, 1);    // "ExtendVideoBySize"
        rig_.SetText(kSubtitlePage, 8, L"");    // "FontName": the line is the font size
        rig_.SetOption(kSubtitlePage, 10, 24);  // "FontSize"
        rig_.SetOption(kSubtitlePage, 13, 0);   // "LineSpacing_v3"
        rig_.SetOption(kSubtitlePage, 26, 95);  // "Vert": subtitles at the bottom
        rig_.SetOption(kVideoPage, 62, 1);      // "UseVideoOffset"
        rig_.SetOption(kVideoPage, 63, 0);      // "UseVideoOffsetForce"
        rig_.SetOption(kVideoPage, 64, 1);      // "VideoOffsetSubtitleLine": two lines
        rig_.SetOption(kVideoPage, 65, 1);      // "VideoOffsetOption"
        rig_.SetOption(kVideoPage, 0, 2);       // 16:9
    }

    Rig rig_;
    RecordingPresenter* presenter_ = nullptr;  // owned by the director's reference
    // Declared after rig_ and therefore destroyed before it, so the player closes while the rig
    // still exists.
    std::unique_ptr<Player> player_;
    std::vector<float> osdScales;
};

}  // namespace

// The band holds the text lines and one margin more than there are lines. Line height and margin
// both scale with the width of the area: half of 1920 halves 66 to 33 and 9 to 4.5.
TEST_F(BandTest, BandHeightFollowsTheAreaWidthAndTheOptions)
{
    int line = 0;
    EXPECT_EQ(player_->CalcSubtitleBandHeight(1920, &line), 159);  // 66 x 2 + 9 x 3
    EXPECT_EQ(line, 66);
    // 66 plus 13.5 is 79.5, and the fraction is cut.
    EXPECT_EQ(player_->CalcSubtitleBandHeight(960, &line), 79);  // 33 x 2 + 4.5 x 3
    EXPECT_EQ(line, 33);
    // The option counts from zero, so 2 means three lines; there are then four margins, and the
    // line spacing adds a gap between each two lines.
    rig_.SetOption(kVideoPage, 64, 2);  // three lines
    rig_.SetOption(kSubtitlePage, 13, 12);
    // text 66, gap 33: 66 x 3 + 2 x 33 + 9 x 4
    EXPECT_EQ(player_->CalcSubtitleBandHeight(1920), 300);

    // Every switch of the band matters.
    struct Off {
        int page, value, number;
    } const offs[] = {{kVideoPage, 62, 0},
                      {kSubtitlePage, 0, 0},
                      {kSubtitlePage, 4, 0},
                      {kSubtitlePage, 5, 0},
                      {kSubtitlePage, 1, 0}};
    for (const Off& o : offs) {
        rig_.SetOption(o.page, o.value, o.number);
        EXPECT_EQ(player_->CalcSubtitleBandHeight(1920), 0) << o.page << "/" << o.value;
        // Back to 1, the value all five have from the set-up, so each pass tests one switch alone.
        rig_.SetOption(o.page, o.value, 1);
    }
    // The full height shows that the loop left no switch off and that the zeros came from the
    // switches.
    EXPECT_EQ(player_->CalcSubtitleBandHeight(1920), 300);
}

// The clip is shown as 16:9, so an area 1920 wide gives a picture 1080 high, and two subtitle
// lines need a band of 159. In the area 1300 high, centring leaves 110 below the picture; 49 are
// lacking, so the top moves from 110 to 61.
TEST_F(BandTest, ThePictureMakesRoomForTheBand)
{
    // The area 1200 high leaves 60 on each side and lacks 99, more than the picture can move, so
    // it stops at the edge. In the forced case the height shrinks to 1080 - 159 = 921, the width
    // to 1637, and half of the remaining 283 puts the left side at 141.
    struct Case {
        RECT area;
        int vert, option, mode, force;
        RECT video;
    } const cases[] = {
        {{0, 0, 1920, 1600}, 95, 1, 1, 0, {0, 260, 1920, 1340}},  // room enough: stays centred
        {{0, 0, 1920, 1300}, 95, 1, 1, 0, {0, 61, 1920, 1141}},   // moves up by the missing pixels
        {{0, 0, 1920, 1200}, 95, 1, 1, 0, {0, 0, 1920, 1080}},    // ... never above the top
        {{0, 0, 1920, 1200}, 20, 1, 1, 0, {0, 120, 1920, 1200}},  // subtitles on top: moves down
        {{0, 0, 1920, 1600}, 95, 0, 1, 0, {0, 0, 1920, 1080}},    // the other option: at the top
        {{0, 0, 1920, 1080}, 95, 1, 2, 1, {141, 0, 1778, 921}},   // full screen, forced: shrinks
        {{0, 0, 1920, 1080}, 95, 1, 1, 1, {0, 0, 1920, 1080}},    // forcing only in full screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << Text(c.area) << " vert " << c.vert << " option " << c.option
                                        << " mode " << c.mode << " force " << c.force);
        // All four settings are written for each case, so none depends on what the case before it
        // left behind.
        rig_.SetOption(kSubtitlePage, 26, c.vert);
        rig_.SetOption(kVideoPage, 65, c.option);
        rig_.SetOption(kVideoPage, 63, c.force);
        rig_.screenMode = c.mode;
        // The set-up and earlier cases may have positioned the presenter already, so the count is
        // compared with its value just before the call.
        const int before = presenter_->positions;
        EXPECT_EQ(player_->UpdateVideoPosition(c.area), S_OK);
        EXPECT_TRUE(Equal(player_->GetFittedVideoRect(), c.video)) << Text(player_->GetFittedVideoRect());
        // The presenter alone gets the result: the area and the destination.
        EXPECT_EQ(presenter_->positions, before + 1);
        EXPECT_TRUE(Equal(presenter_->windowRect, c.area));
        EXPECT_TRUE(Equal(presenter_->videoRect, player_->GetDestinationRect()));
    }
}

TEST_F(BandTest, PresenterGetsSizesVisibilityRepaintsAndOsdScale)
{
    // Set-up hid the video while binding and showed it at the end.
    ASSERT_GE(presenter_->visibility.size(), 2u);
    // The first record comes from binding, which hides the video, and the last from the end of
    // Setup. The number of calls between them is left open.
    EXPECT_FALSE(presenter_->visibility.front());
    EXPECT_TRUE(presenter_->visibility.back());
    EXPECT_TRUE(player_->HasAllocatorPresenter());
    // An audio-only result would have released the presenter, so this and the check above belong
    // together.
    EXPECT_FALSE(player_->IsAudioOnly());

    // Changed after the set-up, so the new size below can only come from asking the presenter
    // again, not from a value stored while binding.
    presenter_->videoSize = {640, 360};
    const SIZE native = player_->GetNativeVideoSize();
    EXPECT_EQ(native.cx, 640);
    EXPECT_EQ(native.cy, 360);
    EXPECT_TRUE(presenter_->sizeAsks.back());  // aspect-corrected

    player_->RepaintVideo();
    // RepaintVideo prefers a display control, so one paint also shows that the player holds none
    // here.
    EXPECT_EQ(presenter_->paints, 1);
    player_->SetOverlayRect({1, 2, 3, 4});
    EXPECT_TRUE(Equal(presenter_->overlay, RECT{1, 2, 3, 4}));

    // The OSD follows the area's width, told only when the picture's width changes.
    osdScales.clear();
    // The first two areas differ in height, yet both fit a picture 1600 wide, so the second call
    // reports nothing. The third changes the width to 800.
    player_->UpdateVideoPosition({0, 0, 1600, 1200});
    player_->UpdateVideoPosition({0, 0, 1600, 1100});
    player_->UpdateVideoPosition({0, 0, 800, 600});
    // Three layouts, two reports. The values fit a scale of the area's width over 800: 1600 gives
    // 2 and 800 gives 1.
    ASSERT_EQ(osdScales.size(), 2u);
    EXPECT_FLOAT_EQ(osdScales[0], 2.0f);
    EXPECT_FLOAT_EQ(osdScales[1], 1.0f);
}
