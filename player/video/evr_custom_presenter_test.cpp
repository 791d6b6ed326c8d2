// The EVR presenter driven by stand-ins of the EVR's mixer, clock and event
// sink (the sample pool, the presentation thread, negotiation, rates, frame
// steps), and inside Wine's real EVR in a graph from the RGB32 test source.
#include "player/video/evr_custom_presenter.h"

#include <gtest/gtest.h>

#include <mfapi.h>
#include <mferror.h>

#include <cfloat>

#include "framework/dshow/graph_utils.h"
#include "platform/dshow/testkit/video_source.h"
#include "player/video/evr_renderer_wrapper.h"
#include "player/video/presenter_factory.h"
#include "player/video/renderer_pin_hooks.h"
#include "player/video/testing/mf_fakes.h"
#include "player/video/testing/video_rig.h"

using video_testing::FakeClock;
using video_testing::FakeMixer;
using video_testing::FakeServiceLookup;
using video_testing::MixerFrame;
using video_testing::MixerOutputType;
using video_testing::RecordingEventSink;

namespace {

// The one type here that the presenter accepts. The two below each break a single rule, the first
// the progressive scan and the second the list of subtypes, so a refusal points to that rule.
const MixerOutputType kRgb32 = {MFVideoFormat_RGB32, MFVideoInterlace_Progressive, 64, 48};
const MixerOutputType kInterlacedRgb32 = {MFVideoFormat_RGB32, MFVideoInterlace_FieldInterleavedUpperFirst, 64, 48};
const MixerOutputType kUyvy = {MFVideoFormat_UYVY, MFVideoInterlace_Progressive, 64, 48};

// Polls until the condition holds or the time is up, for results that the presentation thread
// brings about. The unsigned subtraction stays right even when the tick count wraps round to zero.
template <class Pred>
bool WaitFor(Pred pred, DWORD timeoutMs = 5000)
{
    const DWORD start = GetTickCount();
    while (!pred()) {
        if (GetTickCount() - start > timeoutMs)
            return false;
        Sleep(2);
    }
    return true;
}

class EvrPresenterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        MFStartup(MF_VERSION, MFSTARTUP_NOSOCKET);
        video_testing::UseTestSettings();
        m_window = video_testing::CreateVideoWindow(80, 64);
        // FrameDuration is a global that outlives the fixture, so its value is kept here and put
        // back in TearDown. Zero gives every test the same start.
        m_savedDuration = FrameDuration;
        FrameDuration = 0;
    }
    void TearDown() override
    {
        // The presenter goes first: its destructor stops the thread, which could otherwise still
        // be calling the mixer, the sink or the clock.
        if (m_presenter)
            static_cast<ISubtitlePresenter*>(m_presenter)->Release();
        if (m_mixer)
            m_mixer->Release();
        if (m_sink)
            m_sink->Release();
        if (m_clock)
            m_clock->Release();
        // Again runs SetUp on this same object, so the pointers have to be cleared. A stale
        // m_clock would be passed on by a later Make without a clock, and stale pointers would be
        // released twice.
        m_presenter = nullptr;
        m_mixer = nullptr;
        m_sink = nullptr;
        m_clock = nullptr;
        FrameDuration = m_savedDuration;
        // The window is destroyed only after the presenter, whose device draws into it.
        DestroyWindow(m_window);
        SetPresenterSettingsReader(nullptr);
        MFShutdown();
        CoUninitialize();
    }

    // A presenter from the factory, wired to the stand-ins (no clock unless asked).
    void Make(std::vector<MixerOutputType> types, bool withClock)
    {
        // An ASSERT in this helper returns from the helper alone, so after a failure here the test
        // itself runs on.
        ISubtitlePresenter* presenter = nullptr;
        ASSERT_EQ(CreateEVRAllocatorPresenter(CLSID_EVRCustomPresenter, m_window, &presenter), S_OK);
        // The factory returns the interface; the casts go down the inheritance chain one class at
        // a time to reach the methods meant for tests.
        m_presenter = static_cast<EVRCustomPresenter*>(static_cast<D3D9AllocatorPresenter*>(presenter));
        // The video fills 64 x 48 of the 80 x 64 window, which leaves a border on the right and at
        // the bottom where tests can check that nothing is drawn.
        m_presenter->SetPosition(RECT{0, 0, 80, 64}, RECT{0, 0, 64, 48});
        m_mixer = new FakeMixer(std::move(types));
        m_sink = new RecordingEventSink;
        if (withClock)
            m_clock = new FakeClock;
        // Without a clock the lookup carries a null pointer, and the presenter then shows frames
        // as soon as it runs.
        auto* lookup = new FakeServiceLookup(m_mixer, m_sink, m_clock);
        ASSERT_EQ(m_presenter->InitServicePointers(lookup), S_OK);
        lookup->Release();
        // The thread is up but the clock has not started. Negotiation comes after this, because it
        // needs the mixer that the lookup supplied.
        EXPECT_EQ(m_presenter->State(), PresenterState::Stopped);
        m_presenter->ProcessMessage(MFVP_MESSAGE_INVALIDATEMEDIATYPE, 0);
    }

    // A fresh fixture for the next row of a table.
    void Again()
    {
        TearDown();
        SetUp();
    }

    // Names one base of the presenter, so the calls go through the interface the EVR itself would
    // use.
    IMFVideoPresenter* Mf() { return static_cast<IMFVideoPresenter*>(m_presenter); }

    HWND m_window = nullptr;
    EVRCustomPresenter* m_presenter = nullptr;
    FakeMixer* m_mixer = nullptr;
    RecordingEventSink* m_sink = nullptr;
    FakeClock* m_clock = nullptr;
    LONGLONG m_savedDuration = 0;
};

// Frames follow each other at 400000 units of 100 ns, which is 40 ms or 25 per second. Red grows
// by 10 with each frame, so a pixel tells which frame is on screen: the seventh has red 60.
std::vector<MixerFrame> Frames(int count, LONGLONG start = 0)
{
    std::vector<MixerFrame> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back({start + i * 400000LL, 400000, D3DCOLOR_XRGB(10 * i, 0x80, 0x40)});
    return frames;
}

TEST_F(EvrPresenterTest, FactoryAnswersOnlyItsOwnClassAndOtherFactoriesPassIt)
{
    // A marker that is never followed. It shows that the refusal leaves the output as it was,
    // where a null would not tell untouched from cleared.
    ISubtitlePresenter* untouched = reinterpret_cast<ISubtitlePresenter*>(1);
    EXPECT_EQ(CreateEVRAllocatorPresenter(CLSID_VMR9RenderlessPresenter, m_window, &untouched), E_FAIL);
    EXPECT_EQ(untouched, reinterpret_cast<ISubtitlePresenter*>(1));
    ISubtitlePresenter* p = nullptr;
    // The general factory has to pass the class on until the EVR factory recognises it.
    ASSERT_EQ(CreateAnyAllocatorPresenter(CLSID_EVRCustomPresenter, m_window, &p), S_OK);
    IMFVideoPresenter* mf = nullptr;
    EXPECT_EQ(p->QueryInterface(IID_IMFVideoPresenter, reinterpret_cast<void**>(&mf)), S_OK);
    if (mf)
        mf->Release();
    // The device manager answers for itself.
    IDirect3DDeviceManager9* manager = nullptr;
    EXPECT_EQ(p->QueryInterface(IID_IDirect3DDeviceManager9, reinterpret_cast<void**>(&manager)), S_OK);
    if (manager)
        manager->Release();
    p->Release();
}

TEST_F(EvrPresenterTest, NegotiationTakesTheFirstProgressiveTypeOfAKnownSubtype)
{
    // The last row puts both refused types ahead of the good one, so it passes only if negotiation
    // goes on after a refusal.
    struct Case {
        std::vector<MixerOutputType> types;
        bool negotiated;
    } const cases[] = {
        {{kInterlacedRgb32}, false},
        {{kUyvy}, false},
        {{kInterlacedRgb32, kUyvy, kRgb32}, true},
    };
    for (const Case& c : cases) {
        Make(c.types, false);
        IMFVideoMediaType* type = nullptr;
        const HRESULT hr = Mf()->GetCurrentMediaType(&type);
        if (c.negotiated) {
            EXPECT_EQ(hr, S_OK);
            EXPECT_TRUE(m_mixer->OutputTypeSet());
            // The pool is built during negotiation and is full while nothing has been pulled.
            EXPECT_EQ(m_presenter->FreeSampleCount(), 5u);
            SIZE size = {}, aspect = {};
            m_presenter->GetNativeVideoSize(&size, &aspect);
            EXPECT_EQ(size.cx, 64);
            EXPECT_EQ(size.cy, 48);
            EXPECT_EQ(aspect.cx, 64);  // square pixels
        } else {
            // After a failed negotiation there must be neither a current type nor samples left
            // from a refused candidate.
            EXPECT_EQ(hr, MF_E_NOT_INITIALIZED);
            EXPECT_EQ(m_presenter->FreeSampleCount(), 0u);
        }
        if (type)
            type->Release();
        Again();
    }
}

// Five surfaces: at most four samples are with the mixer or scheduled; a
// flush gives every scheduled one back and lowers the semaphore by as many.
TEST_F(EvrPresenterTest, SamplePoolKeepsOneBackAndFlushReturnsTheScheduled)
{
    // Ten frames exceed what the pool gives out, so four are scheduled and 5 - 4 = 1 sample stays
    // free. Three frames fit, which leaves two free.
    struct Case {
        int framesOffered;
        size_t scheduled;
    } const cases[] = {{10, 4}, {3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.framesOffered);
        Make({kRgb32}, false);
        m_mixer->AddFrames(Frames(c.framesOffered));
        // The clock has not started, so the thread leaves the scheduled samples in place and the
        // counts below hold still while they are read.
        Mf()->ProcessMessage(MFVP_MESSAGE_PROCESSINPUTNOTIFY, 0);
        EXPECT_EQ(m_presenter->ScheduledSampleCount(), c.scheduled);
        EXPECT_EQ(m_presenter->FreeSampleCount(), 5 - c.scheduled);
        // The semaphore has to match the list: a higher count would wake the thread for a sample
        // that is not there, and a lower one would leave a sample waiting.
        EXPECT_EQ(m_presenter->SampleSemaphoreCount(), LONG(c.scheduled));
        EXPECT_EQ(m_presenter->QueuedSamples(), LONG(c.scheduled));
        // The mixer gave out exactly as many frames as were scheduled, so none was taken and then
        // lost when the samples ran out.
        EXPECT_EQ(m_mixer->OutputsGiven(), int(c.scheduled));
        EXPECT_GT(m_sink->LatencyReports(), 0);

        // The call returns only once the thread has finished the flush, so the counts can be
        // checked without waiting.
        Mf()->ProcessMessage(MFVP_MESSAGE_FLUSH, 0);
        EXPECT_EQ(m_presenter->ScheduledSampleCount(), 0u);
        EXPECT_EQ(m_presenter->FreeSampleCount(), 5u);
        EXPECT_EQ(m_presenter->SampleSemaphoreCount(), 0);
        EXPECT_EQ(m_presenter->QueuedSamples(), 0);
        // Flushed frames go back to the pool without being shown.
        EXPECT_EQ(m_presenter->PaintedFrames(), 0);
        Again();
    }
}

// Running without a clock: every frame is shown at once and the pull that
// found no free sample is retried by the thread; the last frame is on screen.
TEST_F(EvrPresenterTest, FramesReachTheBackBufferWithoutAClock)
{
    Make({kRgb32}, false);
    // Seven frames are more than the five samples, so the single input message below cannot fetch
    // them all. The rest arrive only if the pull is tried again when a sample comes free.
    const std::vector<MixerFrame> frames = Frames(7);
    m_mixer->AddFrames(frames);
    Mf()->ProcessMessage(MFVP_MESSAGE_BEGINSTREAMING, 0);
    Mf()->OnClockStart(0, 0);
    Mf()->ProcessMessage(MFVP_MESSAGE_PROCESSINPUTNOTIFY, 0);
    ASSERT_TRUE(WaitFor([&] { return m_presenter->PaintedFrames() >= 7; }));
    EXPECT_EQ(m_mixer->OutputsGiven(), 7);
    // The -1 makes sure that the getter really writes the zero expected below.
    int drawn = 0, dropped = -1;
    m_presenter->get_FramesDrawn(&drawn);
    m_presenter->get_FramesDroppedInRenderer(&dropped);
    EXPECT_EQ(drawn, 7);
    EXPECT_EQ(dropped, 0);
    int stride = 0;
    const std::vector<DWORD> pixels = video_testing::ReadBackBuffer(m_presenter->Device(), &stride);
    ASSERT_FALSE(pixels.empty());
    // Column 30, row 20 lies inside the 64 x 48 video and must show the last frame's colour. The
    // mask leaves out the top byte, which is not part of the colour.
    EXPECT_EQ(pixels[size_t(20) * stride + 30] & 0xFFFFFF, frames.back().colour & 0xFFFFFF);
    // Column 70, row 56 lies in the border and must be black.
    EXPECT_EQ(pixels[size_t(56) * stride + 70] & 0xFFFFFF, 0u);  // outside the video

    Mf()->ProcessMessage(MFVP_MESSAGE_ENDOFSTREAM, 0);
    ASSERT_FALSE(m_sink->Events().empty());
    EXPECT_EQ(m_sink->Events().back().first, EC_COMPLETE);
}

// Lateness against the clock with a 0 Hz display (as Wine on Xvfb reports):
// a frame no later than the one before is skipped; all late ones are dropped.
TEST_F(EvrPresenterTest, LateFramesAreSkippedUnlessLaterThanTheLastOne)
{
    // Painted and dropped overlap, since a late frame counts as dropped even when it is shown. In
    // the first row both frames are late, so 2 are dropped, yet 1 is painted; in the second row
    // three frames give 2 and 2.
    struct Case {
        const char* name;
        std::vector<LONGLONG> offsetsMs;  // sample time - clock time
        int painted, dropped;
    } const cases[] = {
        {"10 then 8 ms late", {-10, -8}, 1, 2},
        {"early, on time, on time", {20, 0, 0}, 2, 2},
    };
    const LONGLONG clock = 10000000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Make({kRgb32}, true);
        // Takes the half refresh period out of the delay, so a frame's offset from the clock is
        // exactly its lateness.
        m_presenter->SetRefreshRateForTest(0);
        m_clock->time = clock;
        std::vector<MixerFrame> frames;
        // One millisecond is 10000 units, so 10 ms late means a sample time of 10000000 - 100000 =
        // 9900000.
        for (LONGLONG ms : c.offsetsMs)
            frames.push_back({clock + ms * 10000, 0, D3DCOLOR_XRGB(1, 2, 3)});
        m_mixer->AddFrames(frames);
        // The frames are queued before the clock starts, so the thread meets them one right after
        // the other and in order.
        Mf()->ProcessMessage(MFVP_MESSAGE_PROCESSINPUTNOTIFY, 0);
        Mf()->OnClockStart(0, 0);
        int drawn = 0;
        // The drawn count includes skipped frames, so it tells when all have been handled, while
        // PaintedFrames tells how many were shown.
        ASSERT_TRUE(WaitFor([&] {
            m_presenter->get_FramesDrawn(&drawn);
            return drawn == int(frames.size());
        }));
        // Gives the last frame's painted and dropped counts time to settle, in case they change
        // after the drawn count.
        Sleep(50);
        int dropped = 0;
        m_presenter->get_FramesDroppedInRenderer(&dropped);
        EXPECT_EQ(m_presenter->PaintedFrames(), c.painted);
        EXPECT_EQ(dropped, c.dropped);
        Again();
    }
}

TEST_F(EvrPresenterTest, PresentationDelayLeavesOutTheHalfPeriodOfAZeroHzDisplay)
{
    // Times are in units of 100 ns and the delay is in milliseconds. In the third row 100 ms ahead
    // plus a duration of 40 ms, less half of the 20 ms period at 50 Hz, gives 130. In the last row
    // the clock is 20 ms past the sample, so the delay is negative.
    struct Case {
        LONGLONG sample, duration, clock;
        int hz;
        LONGLONG delay;
    } const cases[] = {
        {1000000, 0, 0, 0, 100},  // 100 ms ahead, no refresh known
        {1000000, 0, 0, 60, 92},  // less half of 16 ms
        {1000000, 400000, 0, 50, 130},
        {0, 0, 200000, 0, -20},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PresentationDelayMs(c.sample, c.duration, c.clock, c.hz), c.delay) << c.hz;
}

TEST_F(EvrPresenterTest, FrameStepCompletesOnceOrIsCancelled)
{
    Make({kRgb32}, false);
    // The step is requested before any frame is queued, so all three frames count towards it.
    Mf()->ProcessMessage(MFVP_MESSAGE_STEP, 3);
    m_mixer->AddFrames(Frames(3));
    Mf()->ProcessMessage(MFVP_MESSAGE_PROCESSINPUTNOTIFY, 0);
    for (int i = 1; i <= 3; ++i) {
        // The clock is started again for each frame, and the wait makes sure that the frame is on
        // screen before the next start.
        Mf()->OnClockStart(0, 0);
        ASSERT_TRUE(WaitFor([&] { return m_presenter->PaintedFrames() >= i; }));
    }
    std::vector<std::pair<long, LONG_PTR>> events = m_sink->Events();
    // Exactly one event for three frames: the first two only lower the count, and the third
    // reports completion with 0.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair(long(EC_STEP_COMPLETE), LONG_PTR(0)));

    // The cancel comes while two frames are still to go, so the event carries 1 this time.
    Mf()->ProcessMessage(MFVP_MESSAGE_STEP, 2);
    Mf()->ProcessMessage(MFVP_MESSAGE_CANCELSTEP, 0);
    events = m_sink->Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], std::make_pair(long(EC_STEP_COMPLETE), LONG_PTR(1)));
    Mf()->ProcessMessage(MFVP_MESSAGE_CANCELSTEP, 0);  // nothing to cancel
    EXPECT_EQ(m_sink->Events().size(), 2u);
}

TEST_F(EvrPresenterTest, RatesFollowTheDisplayAndTheFrameRate)
{
    // The exact limits of the first two rows are 2.5 and 2.4, which round to 3 and 2. The last two
    // rows lack a refresh rate and a frame rate, so there is no limit.
    struct Case {
        int hz;
        UINT32 num, den;
        float max;
    } const cases[] = {{60, 24000, 1001, 3.0f}, {60, 25, 1, 2.0f}, {0, 24000, 1001, FLT_MAX}, {60, 0, 1, FLT_MAX}};
    for (const Case& c : cases)
        EXPECT_EQ(MaxRateFor(c.hz, c.num, c.den), c.max) << c.hz << " " << c.num;

    MixerOutputType film = kRgb32;
    film.rateNumerator = 24000;
    film.rateDenominator = 1001;
    Make({film}, false);
    // Set after Make, so that it replaces whatever rate the presenter found on the real display.
    m_presenter->SetRefreshRateForTest(60);
    IMFRateSupport* rates = static_cast<IMFRateSupport*>(m_presenter);
    float nearest = 0;
    EXPECT_EQ(rates->IsRateSupported(FALSE, 2.0f, &nearest), S_OK);
    EXPECT_EQ(nearest, 2.0f);
    // The refusal has to keep the direction, so the nearest rate for -4 is -3 and not 3.
    EXPECT_EQ(rates->IsRateSupported(FALSE, -4.0f, &nearest), MF_E_UNSUPPORTED_RATE);
    EXPECT_EQ(nearest, -3.0f);
    EXPECT_EQ(rates->IsRateSupported(TRUE, 100.0f, &nearest), S_OK);  // thinned: no limit
    float fastest = 0;
    EXPECT_EQ(rates->GetFastestRate(MFRATE_REVERSE, FALSE, &fastest), S_OK);
    EXPECT_EQ(fastest, -3.0f);
    EXPECT_EQ(rates->IsRateSupported(FALSE, 1.0f, nullptr), E_POINTER);

    // The negotiated type is not what is missing after this call; the stopped thread alone makes
    // the queries below report a shutdown.
    m_presenter->ReleaseServicePointers();
    EXPECT_EQ(m_presenter->State(), PresenterState::ThreadsDown);
    EXPECT_EQ(rates->IsRateSupported(FALSE, 1.0f, &nearest), MF_E_SHUTDOWN);
    EXPECT_EQ(rates->GetFastestRate(MFRATE_FORWARD, FALSE, &fastest), MF_E_SHUTDOWN);
    IMFVideoMediaType* type = nullptr;
    EXPECT_EQ(Mf()->GetCurrentMediaType(&type), MF_E_SHUTDOWN);
    // A flush with no thread does not wait for one.
    EXPECT_EQ(Mf()->ProcessMessage(MFVP_MESSAGE_FLUSH, 0), S_OK);
}

TEST_F(EvrPresenterTest, DisplayControlStoresWhatItIsGiven)
{
    Make({kRgb32}, false);
    IMFVideoDisplayControl* control = static_cast<IMFVideoDisplayControl*>(m_presenter);
    // Starts at a value other than the expected one, as do the colour and the preferences below,
    // so a getter that writes nothing fails the test.
    DWORD mode = 0;
    EXPECT_EQ(control->GetAspectRatioMode(&mode), S_OK);
    EXPECT_EQ(mode, DWORD(MFVideoARMode_PreservePicture));
    control->SetAspectRatioMode(0);
    control->GetAspectRatioMode(&mode);
    EXPECT_EQ(mode, 0u);
    COLORREF colour = 1;
    control->SetBorderColor(RGB(1, 2, 3));
    EXPECT_EQ(control->GetBorderColor(&colour), S_OK);
    EXPECT_EQ(colour, RGB(1, 2, 3));
    DWORD prefs = 1;
    control->SetRenderingPrefs(4);
    control->GetRenderingPrefs(&prefs);
    EXPECT_EQ(prefs, 4u);
    EXPECT_EQ(control->GetAspectRatioMode(nullptr), E_POINTER);
    EXPECT_EQ(control->GetBorderColor(nullptr), E_POINTER);
    EXPECT_EQ(control->GetRenderingPrefs(nullptr), E_POINTER);
    EXPECT_EQ(control->GetVideoWindow(nullptr), E_POINTER);
    HWND window = nullptr;
    control->GetVideoWindow(&window);
    EXPECT_EQ(window, m_window);
    MFVideoNormalizedRect source = {};
    RECT destination = {};
    control->GetVideoPosition(&source, &destination);
    EXPECT_EQ(source.right, 1.0f);
    // The right edge of the video rectangle given in Make, not the 80 of the window.
    EXPECT_EQ(destination.right, 64);
    SIZE minimum = {}, maximum = {};
    control->GetIdealVideoSize(&minimum, &maximum);
    EXPECT_EQ(minimum.cx, 1);
    EXPECT_GT(maximum.cx, 0);
    EXPECT_EQ(control->GetFullscreen(nullptr), E_NOTIMPL);

    IID device = {};
    EXPECT_EQ(static_cast<IMFVideoDeviceID*>(m_presenter)->GetDeviceID(&device), S_OK);
    EXPECT_EQ(device, IID_IDirect3DDevice9);
    IMFGetService* services = static_cast<IMFGetService*>(m_presenter);
    IDirect3DDeviceManager9* manager = nullptr;
    EXPECT_EQ(services->GetService(MR_VIDEO_ACCELERATION_SERVICE, IID_IUnknown, reinterpret_cast<void**>(&manager)),
              S_OK);
    if (manager)
        manager->Release();
    IQualProp* quality = nullptr;
    // The render service leads back to the presenter's own interfaces, here the quality
    // statistics.
    EXPECT_EQ(services->GetService(MR_VIDEO_RENDER_SERVICE, IID_IQualProp, reinterpret_cast<void**>(&quality)), S_OK);
    if (quality)
        quality->Release();
    void* none = nullptr;
    // The presenter offers no mixer service, so a caller must look for the mixer elsewhere.
    EXPECT_EQ(services->GetService(MR_VIDEO_MIXER_SERVICE, IID_IUnknown, &none), E_NOINTERFACE);
}

// ---- Wine's EVR, wrapped, in a graph

TEST_F(EvrPresenterTest, WrappedWineEvrKeepsTheBitmapAndPassesTheRest)
{
    // Takes the place of the presenter's own bitmap, so the test can see what the wrapper writes
    // through the pointer it was given.
    VMR9AlphaBitmap store = {};
    HRESULT hr = E_FAIL;
    auto* wrapper = new EVRRendererWrapper(nullptr, nullptr, &hr, &store);
    ASSERT_EQ(hr, S_OK);
    // The new object has no reference yet. This one belongs to the test and is given back at its
    // end; without it the first Release below would destroy the wrapper.
    wrapper->NonDelegatingAddRef();
    ASSERT_TRUE(wrapper->HasInner());
    IVMRMixerBitmap9* bitmap = nullptr;
    ASSERT_EQ(wrapper->NonDelegatingQueryInterface(IID_IVMRMixerBitmap9, reinterpret_cast<void**>(&bitmap)), S_OK);
    // The wrapper answers for the bitmap interface itself and does not pass the query to the inner
    // EVR.
    EXPECT_EQ(static_cast<IVMRMixerBitmap9*>(wrapper), bitmap);
    VMR9AlphaBitmap given = {};
    given.dwFlags = 0x2;
    given.fAlpha = 0.5f;
    EXPECT_EQ(bitmap->SetAlphaBitmap(&given), S_OK);
    // The given flags are kept and the top bit is added: 0x2 becomes 0x80000002.
    EXPECT_EQ(store.dwFlags, 0x80000002u);
    EXPECT_EQ(bitmap->SetAlphaBitmap(nullptr), E_POINTER);
    bitmap->Release();
    IBaseFilter* filter = nullptr;
    EXPECT_EQ(wrapper->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter)), S_OK);
    if (filter)
        filter->Release();
    IMFVideoRenderer* renderer = nullptr;
    EXPECT_EQ(wrapper->NonDelegatingQueryInterface(IID_IMFVideoRenderer, reinterpret_cast<void**>(&renderer)), S_OK);
    if (renderer)
        renderer->Release();
    // The EVR has no decoder link of its own: the wrapper's sets the serialising flag.
    SerializeReceive = false;
    IDecoderLink* link = nullptr;
    ASSERT_EQ(wrapper->NonDelegatingQueryInterface(IID_IDecoderLink, reinterpret_cast<void**>(&link)), S_OK);
    link->Announce();
    EXPECT_TRUE(SerializeReceive);
    // The flag is a global, so it is cleared again before the next test can see it.
    SerializeReceive = false;
    link->Release();
    wrapper->NonDelegatingRelease();
}

TEST_F(EvrPresenterTest, WineEvrGraphPresentsThroughOurPresenter)
{
    ISubtitlePresenter* presenter = nullptr;
    ASSERT_EQ(CreateEVRAllocatorPresenter(CLSID_EVRCustomPresenter, m_window, &presenter), S_OK);
    m_presenter = static_cast<EVRCustomPresenter*>(static_cast<D3D9AllocatorPresenter*>(presenter));
    m_presenter->SetPosition(RECT{0, 0, 80, 64}, RECT{0, 0, 64, 48});
    IUnknown* unknown = nullptr;
    ASSERT_EQ(presenter->CreateRenderer(&unknown), S_OK);
    IBaseFilter* renderer = nullptr;
    unknown->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&renderer));
    unknown->Release();
    ASSERT_TRUE(renderer);
    // The hook decides where the time comes from: with it in place the presenter ignores SetTime.
    EXPECT_TRUE(m_presenter->PinHooked());

    // Wine's EVR faults on bottom-up RGB input (a bad read while it copies the
    // frame): the source sends the top row first.
    vaz::dshow::testkit::VideoSource::Config config;
    config.frames = 8;
    config.topDown = true;
    IGraphBuilder* graph = nullptr;
    ASSERT_EQ(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                               reinterpret_cast<void**>(&graph)),
              S_OK);
    auto* source = vaz::dshow::testkit::VideoSource::Create(config);
    graph->AddFilter(source, L"Source");
    graph->AddFilter(renderer, L"EVR");
    IPin* in = FindFirstPin(renderer, PINDIR_INPUT);  // no reference of its own
    ASSERT_TRUE(in);
    // A direct connection lets no converter in between, so the EVR receives exactly the format the
    // source sends.
    const HRESULT hr = graph->ConnectDirect(source->GetPin(0), in, nullptr);
    ASSERT_EQ(hr, S_OK) << std::hex << hr;
    IMediaControl* control = nullptr;
    graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control));
    ASSERT_TRUE(SUCCEEDED(control->Run()));
    // Allows more time than the default, since a whole graph has to start before the first frame
    // arrives.
    const bool painted = WaitFor([&] { return m_presenter->PaintedFrames() > 0; }, 10000);
    std::vector<DWORD> pixels;
    int stride = 0;
    if (painted) {
        // Lets more of the eight frames through before the picture is read. The reading happens
        // while the graph still runs, ahead of the stop.
        Sleep(300);
        pixels = video_testing::ReadBackBuffer(m_presenter->Device(), &stride);
    }
    control->Stop();
    control->Release();
    // Removed by hand, because the presenter is left alive here and its clean-up does not run.
    UnhookRendererInputPin();
    // Wine's EVR faults (a null read in evr.dll) when its input pin is
    // disconnected after streaming, so this graph is left to the process end.
    m_presenter = nullptr;
    // The checks wait until the graph is stopped and the hook is gone, since a failed ASSERT
    // leaves the test at once and would skip both.
    ASSERT_TRUE(painted);
    ASSERT_FALSE(pixels.empty());
    for (int q = 0; q < 4; ++q) {
        // The centre of each quarter of the 64 x 48 picture, away from the edges between colours:
        // q = 0 reads (16, 12) and q = 3 reads (48, 36).
        const int x = 16 + (q % 2) * 32, y = 12 + (q / 2) * 24;
        EXPECT_EQ(pixels[size_t(y) * stride + x] & 0xFFFFFF, vaz::dshow::testkit::VideoSource::kQuadrants[q]) << q;
    }
}

}  // namespace
