// The decoder's padding rows below the picture are cut off the source
// rectangle when "DXVACorrectSize" is on: a real VMR-9 graph into our
// presenter, with a decoder in the director's graph that reports its sizes.
#include "player/video/decoder_padding.h"

#include <gtest/gtest.h>

#include "framework/threading/singleton.h"
#include "platform/dshow/streams.h"
#include "player/filters/video/video_decoder_settings.h"
#include "player/graph/filter_director.h"
#include "player/graph/graph_neighbours.h"
#include "player/video/testing/video_rig.h"

using OvMMPlayer::Util::FilterDirector;
using vaz::dshow::testkit::VideoSource;
using video_testing::TestSettings;
using video_testing::VideoRig;

namespace {

// A decoder without pins that answers the decoder information.
class ReportingDecoder : public CBaseFilter, public IVideoDecoderSettings {
public:
    // m_lock is built after the CBaseFilter base, so only its address may be used at this point.
    ReportingDecoder(int pictureHeight, int outputHeight)
        : CBaseFilter(TEXT("Reporting decoder"), nullptr, &m_lock, GUID_NULL), m_picture(pictureHeight),
          m_output(outputHeight)
    {}
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        // DecoderPaddingRows finds the decoder's sizes through this interface; without it the
        // answer would be 0 whatever the heights.
        if (riid == __uuidof(IVideoDecoderSettings))
            return GetInterface(static_cast<IVideoDecoderSettings*>(this), ppv);
        return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
    }
    // Without pins nothing can connect to the filter: it sits in the director's graph while the
    // video plays through the rig's own source.
    int GetPinCount() override { return 0; }
    CBasePin* GetPin(int) override { return nullptr; }

    HRESULT STDMETHODCALLTYPE GetDecoderInfo(int* inputWidth, int* inputHeight, int*, int*, int* outputWidth,
                                             int* outputHeight, int*, int*) override
    {
        // Each output is checked because DecoderPaddingRows passes null for all but the two
        // heights.
        if (inputWidth)
            *inputWidth = 64;
        // This second output is the one DecoderPaddingRows takes as the picture height.
        if (inputHeight)
            *inputHeight = m_picture;
        if (outputWidth)
            *outputWidth = 64;
        if (outputHeight)
            *outputHeight = m_output;
        return S_OK;
    }
    // From here on fixed answers, needed only to make the class concrete.
    HRESULT STDMETHODCALLTYPE CommitSettings() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetThreadCount(int) override { return S_OK; }
    int STDMETHODCALLTYPE GetThreadCount() override { return 1; }
    HRESULT STDMETHODCALLTYPE SetLoopFilterSkip(int) override { return S_OK; }
    int STDMETHODCALLTYPE GetLoopFilterSkip() override { return 0; }
    HRESULT STDMETHODCALLTYPE SetErrorDetection(int) override { return S_OK; }
    int STDMETHODCALLTYPE GetErrorDetection() override { return 0; }
    HRESULT STDMETHODCALLTYPE SetIdctAlgorithm(int) override { return S_OK; }
    int STDMETHODCALLTYPE GetIdctAlgorithm() override { return 0; }
    const GUID* STDMETHODCALLTYPE GetDxvaModeGuid() override { return &GUID_NULL; }
    HRESULT STDMETHODCALLTYPE SetCodecMask(int) override { return S_OK; }
    int STDMETHODCALLTYPE GetCodecMask() override { return 0; }
    LPCWSTR STDMETHODCALLTYPE GetAdapterDescription() override { return L""; }
    HRESULT STDMETHODCALLTYPE SetAspectRatioMode(int) override { return S_OK; }
    int STDMETHODCALLTYPE GetAspectRatioMode() override { return 0; }

private:
    CCritSec m_lock;
    int m_picture, m_output;
};

class DecoderPaddingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        video_testing::UseTestSettings();
        ASSERT_EQ(Director()->CreateGraph(), S_OK);
    }
    void TearDown() override
    {
        // The director is a singleton and outlives the test, so its graph is dropped here, while
        // COM is still initialised.
        Director()->Reset();
        // Removes the decoder factory set by UseDecoder, which would otherwise stay in the global
        // table for later tests.
        GetGraphNeighbours() = GraphNeighbours{};
        SetPresenterSettingsReader(nullptr);
        CoUninitialize();
    }
    static FilterDirector* Director() { return Singleton<FilterDirector>::Instance(); }
    // Puts a decoder reporting these heights into the director's graph.
    static void UseDecoder(int pictureHeight, int outputHeight)
    {
        // Captures by value, since the function stays in the global table after UseDecoder has
        // returned. A new CBaseFilter starts with a count of zero, so the AddRef creates the
        // reference that the caller receives.
        GetGraphNeighbours().createVideoDecoder = [=](IBaseFilter** out) {
            *out = new ReportingDecoder(pictureHeight, outputHeight);
            (*out)->AddRef();
            return S_OK;
        };
        // A failure here leaves only this helper, not the calling test, which runs on.
        ASSERT_EQ(Director()->AddVideoDecoder(), S_OK);
    }
};

}  // namespace

TEST_F(DecoderPaddingTest, PaddingRowsOfTheDecoderAreCutOffWhenTheOptionIsOn)
{
    EXPECT_EQ(DecoderPaddingRows(), 0);  // no decoder
    struct Case {
        bool option;
        int pictureHeight, outputHeight;
        LONG rows;
        DWORD atRow38;  // left half: red above the source's middle, blue below
    } const cases[] = {
        {true, 48, 64, 16, 0xFF0000},   // 48 rows stretched over 64: row 38 shows source row 28
        {false, 48, 64, 16, 0x0000FF},  // all 64 rows
        {true, 64, 64, 0, 0x0000FF},    // nothing to cut
        {true, 64, 48, 0, 0x0000FF},    // a smaller output is no padding
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.option << " " << c.pictureHeight << "/" << c.outputHeight);
        // Each round brings in another decoder; the check of the rows confirms that the new one
        // answers before anything is played.
        UseDecoder(c.pictureHeight, c.outputHeight);
        // Independent of the option: the second case still reports 16 rows, and only the presenter
        // decides whether to cut them.
        EXPECT_EQ(DecoderPaddingRows(), c.rows);
        TestSettings().dxvaCorrectSize = c.option;
        VideoSource::Config config;
        // As high as the largest decoder output, so the 16 padding rows are real rows of the
        // source, 48 to 63.
        config.height = 64;
        config.frames = 4;
        VideoRig rig(config);
        ASSERT_TRUE(rig.Ok());
        ASSERT_TRUE(rig.PlayAll());
        int stride = 0;
        const std::vector<DWORD> pixels = rig.ReadBackBuffer(&stride);
        ASSERT_FALSE(pixels.empty());
        // Uncut, row 38 lies below the middle at row 32 and is blue; with the cut it shows row 38
        // * 48 / 64 = 28, which is red.
        EXPECT_EQ(pixels[size_t(38) * stride + 16] & 0xFFFFFF, c.atRow38);
        // Row 62 is blue either way: with the cut it shows source row 62 * 48 / 64 = 46, still
        // below the middle.
        EXPECT_EQ(pixels[size_t(62) * stride + 16] & 0xFFFFFF, 0x0000FFu);  // the bottom row shows picture
    }
}

TEST_F(DecoderPaddingTest, BusyGraphLockGivesNoAnswerInsteadOfWaiting)
{
    UseDecoder(1080, 1088);
    // The answer with the lock free, 1088 - 1080, so that the -1 further down can only come from
    // the lock.
    EXPECT_EQ(DecoderPaddingRows(), 8);
    // Another thread holds the graph lock (as the window thread does while
    // it stops the graph); the presenter's thread gets -1 at once.
    HANDLE held = CreateEventW(nullptr, TRUE, FALSE, nullptr), release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE events[2] = {held, release};
    // The holder has to be another thread: a critical section lets its owner enter again, so
    // TryEnterCriticalSection would succeed on this one.
    HANDLE holder = CreateThread(
        nullptr, 0,
        [](void* p) -> DWORD {
            auto* events = static_cast<HANDLE*>(p);
            GraphStateLock().Lock();
            // Signalled only once the lock is owned, so the test cannot ask too early.
            SetEvent(events[0]);
            // The limit frees the lock even if the test stops before it sets the release event.
            WaitForSingleObject(events[1], 10000);
            GraphStateLock().Unlock();
            return 0;
        },
        events, 0, nullptr);
    ASSERT_EQ(WaitForSingleObject(held, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(DecoderPaddingRows(), -1);
    SetEvent(release);
    // Waits until the lock is given back, and keeps the events array on this stack alive while the
    // thread uses it.
    WaitForSingleObject(holder, 5000);
    // The -1 does not stick, and the earlier calls left the lock balanced.
    EXPECT_EQ(DecoderPaddingRows(), 8);
    CloseHandle(holder);
    CloseHandle(held);
    CloseHandle(release);
}
