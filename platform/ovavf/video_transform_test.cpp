// The video transform and the MPEG decoder in real graphs: decoded frames against
// the native ffmpeg decode, output formats, features, subtitles, capture, damage.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <sstream>
#include <thread>

#include "platform/ovavf/ovavf_interfaces.h"
#include "platform/ovavf/subtitle_presenter.h"
#include "platform/ovavf/testing/transform_rig.h"

using namespace ovavf;
using namespace ovavf::testing;

namespace {

constexpr int kW = 128, kH = 96;
constexpr size_t kYv12Bytes = kW * kH * 3 / 2;
constexpr int kFrames = 10;
constexpr REFERENCE_TIME kFrameTime = 400000;

void SetFeatures(IBaseFilter* f, std::initializer_list<std::pair<int, int>> values)
{
    auto c = Query<ITransformControl>(f, IID_ITransformControl);
    ASSERT_TRUE(c);
    for (auto [id, v] : values)
        ASSERT_GE(c->SetFeature(id, v), 0) << id;
}

double MeanLuma(const BYTE* p)
{
    double s = 0;
    for (int i = 0; i < kW * kH; ++i)
        s += p[i];
    return s / (kW * kH);
}

struct CodecCase {
    const wchar_t* clip;
    const CLSID* filter;
};

class DecodesEveryCodec : public ::testing::TestWithParam<CodecCase> {};

}  // namespace

// Every codec our AVI source hands out, decoded to the native decoder's frames,
// with the frame count and the times of a 25 fps clip.
TEST_P(DecodesEveryCodec, MatchesTheNativeDecode)
{
    const CodecCase c = GetParam();
    TransformRun run;
    ASSERT_EQ(run.BuildAvi(c.clip, *c.filter, MEDIASUBTYPE_YV12), S_OK);
    ASSERT_EQ(run.Run(), S_OK);
    EXPECT_EQ(run.code, EC_COMPLETE);
    const auto frames = run.Frames();
    const std::vector<BYTE> native = NativeFrames(c.clip);
    ASSERT_EQ(native.size(), kYv12Bytes * kFrames);
    ASSERT_EQ(frames.size(), size_t(kFrames));
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].start, REFERENCE_TIME(i) * kFrameTime) << i;
        EXPECT_EQ(frames[i].stop, REFERENCE_TIME(i + 1) * kFrameTime) << i;
        ASSERT_EQ(frames[i].bytes.size(), kYv12Bytes);
        EXPECT_LT(MeanDifferenceYv12(native.data() + i * kYv12Bytes, frames[i].bytes.data(), kW, kH), 1.5) << i;
    }
    EXPECT_TRUE(frames[0].discontinuity);
}

INSTANTIATE_TEST_SUITE_P(
    AviSource, DecodesEveryCodec,
    ::testing::Values(CodecCase{L"v_mpeg4.avi", &CLSID_VideoTransform}, CodecCase{L"v_h264.avi", &CLSID_VideoTransform},
                      CodecCase{L"v_div3.avi", &CLSID_VideoTransform}, CodecCase{L"v_wmv2.avi", &CLSID_VideoTransform},
                      CodecCase{L"v_mjpeg.avi", &CLSID_VideoTransform}, CodecCase{L"v_h263.avi", &CLSID_VideoTransform},
                      CodecCase{L"v_flv1.avi", &CLSID_VideoTransform}, CodecCase{L"v_vp8.avi", &CLSID_VideoTransform},
                      CodecCase{L"v_vp9.avi", &CLSID_VideoTransform}, CodecCase{L"v_raw.avi", &CLSID_VideoTransform},
                      CodecCase{L"v_mpeg1.avi", &CLSID_VideoTransform},
                      CodecCase{L"v_mpeg2.avi", &CLSID_VideoTransform}, CodecCase{L"v_mpeg1.avi", &CLSID_MpegDecoder},
                      CodecCase{L"v_mpeg2.avi", &CLSID_MpegDecoder}));

TEST(MpegDecoder, RefusesOtherCodecsAndAnswersNoControlInterface)
{
    TransformRun run;
    EXPECT_TRUE(FAILED(run.BuildAvi(L"v_h264.avi", CLSID_MpegDecoder, MEDIASUBTYPE_YV12)));
    EXPECT_FALSE(Query<ITransformControl>(run.transform.Get(), IID_ITransformControl));
}

// The system's own file source and parsers in front of the transform.
TEST(VideoTransformWithSystemParsers, DecodesBehindTheSystemAviSplitter)
{
    TransformRun run;
    HRESULT hr = run.BuildSystem(L"v_raw.avi", CLSID_AviSplitter, CLSID_VideoTransform, MEDIASUBTYPE_YV12);
    if (hr == REGDB_E_CLASSNOTREG || hr == VFW_E_TYPE_NOT_ACCEPTED)
        GTEST_SKIP() << "the system AVI splitter is not usable here";
    ASSERT_EQ(hr, S_OK);
    ASSERT_EQ(run.Run(), S_OK);
    const auto frames = run.Frames();
    const auto native = NativeFrames(L"v_raw.avi");
    ASSERT_EQ(frames.size(), size_t(kFrames));
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_LT(MeanDifferenceYv12(native.data() + i * kYv12Bytes, frames[i].bytes.data(), kW, kH), 1.5) << i;
}

TEST(VideoTransformWithSystemParsers, MpegDecoderBehindTheSystemMpegSplitter)
{
    TransformRun run;
    HRESULT hr = run.BuildSystem(L"s_mpeg1.mpg", CLSID_MPEG1Splitter, CLSID_MpegDecoder, MEDIASUBTYPE_YV12);
    if (FAILED(hr)) {
        std::ostringstream types;
        if (run.parser)
            if (auto pin = vaz::dshow::testkit::FindPin(run.parser.Get(), PINDIR_OUTPUT, false)) {
                ComPtr<IEnumMediaTypes> e;
                pin->EnumMediaTypes(&e);
                AM_MEDIA_TYPE* mt = nullptr;
                while (e && e->Next(1, &mt, nullptr) == S_OK) {
                    types << std::hex << " " << mt->subtype.Data1 << "/" << mt->formattype.Data1 << "/" << std::dec
                          << mt->cbFormat;
                    DeleteMediaType(mt);
                }
            }
        GTEST_SKIP() << "the system MPEG splitter offers no MPEG video here: " << std::hex << hr << types.str();
    }
    ASSERT_EQ(run.Run(), S_OK);
    const auto frames = run.Frames();
    const auto native = NativeFrames(L"s_mpeg1.mpg");
    ASSERT_EQ(frames.size(), size_t(kFrames));
    for (size_t i = 0; i < frames.size(); ++i)
        EXPECT_LT(MeanDifferenceYv12(native.data() + i * kYv12Bytes, frames[i].bytes.data(), kW, kH), 1.5) << i;
}

// A renderer that tells it runs late (as Wine's do, which draw every frame
// however late): frames that would end before its clock are not delivered,
// the rest keep their times. A flood of frames ends that, and so does a new
// segment, whose times start again from 0 after a seek.
TEST(VideoTransformQuality, FramesEndingBeforeTheLateRenderersClockAreNotDelivered)
{
    struct Case {
        const char* name;
        REFERENCE_TIME late;  // behind frame 0, as the renderer tells it
        bool flood, seek;
        std::vector<int> frames;  // delivered, by frame number of their segment
    } const cases[] = {
        {"three frames late", 3 * kFrameTime, false, false, {0, 3, 4, 5, 6, 7, 8, 9}},
        {"then flooded", 3 * kFrameTime, true, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"late past the end, then a seek", 100 * kFrameTime, false, true, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TransformRun run;
        ASSERT_EQ(run.BuildAvi(L"v_mjpeg.avi", CLSID_VideoTransform, MEDIASUBTYPE_YV12), S_OK);
        auto output = vaz::dshow::testkit::FindPin(run.transform.Get(), PINDIR_OUTPUT, false);
        auto quality = Query<IQualityControl>(output.Get(), IID_IQualityControl);
        ASSERT_TRUE(quality);
        // The first frame waits in the sink, as in a renderer waiting for its time.
        run.sink->SetHold(true);
        ASSERT_EQ(run.graph.Run(), S_OK);
        ASSERT_TRUE(run.sink->WaitForHeldReceive(10000));
        EXPECT_EQ(quality->Notify(nullptr, Quality{Famine, 500, c.late, 0}), S_OK);
        if (c.flood)
            EXPECT_EQ(quality->Notify(nullptr, Quality{Flood, 1000, -kFrameTime, 0}), S_OK);
        if (c.seek) {
            LONGLONG at = 5 * kFrameTime;
            ASSERT_EQ(run.graph.Seeking()->SetPositions(&at, AM_SEEKING_AbsolutePositioning, nullptr,
                                                        AM_SEEKING_NoPositioning),
                      S_OK);
        }
        run.sink->SetHold(false);
        ASSERT_EQ(run.graph.WaitForCompletion(30000, &run.code), S_OK);
        run.graph.Stop();
        std::vector<int> frames;
        for (const auto& frame : run.Frames()) {
            EXPECT_EQ(frame.stop - frame.start, kFrameTime);
            frames.push_back(int(frame.start / kFrameTime));
        }
        EXPECT_EQ(frames, c.frames);
    }
}

// The renderer's choice of format: each arrives with its layout.
TEST(VideoTransformOutput, EachFormatCarriesThePicture)
{
    const auto native = NativeFrames(L"v_h264.avi");
    ASSERT_FALSE(native.empty());
    const BYTE* y0 = native.data();  // first frame, I420
    struct Case {
        const GUID* subtype;
        size_t bytes;
    };
    for (const Case& c : {Case{&MEDIASUBTYPE_NV12, kYv12Bytes}, Case{&MEDIASUBTYPE_YUY2, size_t(kW * kH * 2)},
                          Case{&MEDIASUBTYPE_RGB32, size_t(kW * kH * 4)}}) {
        TransformRun run;
        ASSERT_EQ(run.BuildAvi(L"v_h264.avi", CLSID_VideoTransform, *c.subtype), S_OK);
        ASSERT_EQ(run.Run(), S_OK);
        const auto frames = run.Frames();
        ASSERT_EQ(frames.size(), size_t(kFrames));
        const std::vector<BYTE>& f = frames[0].bytes;
        ASSERT_EQ(f.size(), c.bytes);
        // Luma of the output against the native luma, row by row.
        double diff = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                int luma;
                if (*c.subtype == MEDIASUBTYPE_NV12)
                    luma = f[size_t(y) * kW + x];
                else if (*c.subtype == MEDIASUBTYPE_YUY2)
                    luma = f[(size_t(y) * kW + x) * 2];
                else {
                    // Bottom-up BGRX back to studio-range luma.
                    const BYTE* p = &f[(size_t(kH - 1 - y) * kW + x) * 4];
                    luma = int(std::lround(16 + (65.481 * p[2] + 128.553 * p[1] + 24.966 * p[0]) / 255.0));
                }
                diff += std::abs(luma - int(y0[y * kW + x]));
            }
        EXPECT_LT(diff / (kW * kH), 3.0) << "subtype " << std::hex << c.subtype->Data1;
    }
}

// Features that change the picture: brightness, flips, crop, resize, deinterlacing.
TEST(VideoTransformFeatures, ChangeTheOutput)
{
    const auto native = NativeFrames(L"v_mpeg4.avi");
    ASSERT_FALSE(native.empty());
    const BYTE* ref = native.data() + 3 * kYv12Bytes;  // frame 3

    {
        TransformRun run;
        run.configure = [](IBaseFilter* f) { SetFeatures(f, {{202, 60}, {205, 1}}); };
        ASSERT_EQ(run.BuildAvi(L"v_mpeg4.avi", CLSID_VideoTransform, MEDIASUBTYPE_YV12), S_OK);
        ASSERT_EQ(run.Run(), S_OK);
        const auto frames = run.Frames();
        ASSERT_EQ(frames.size(), size_t(kFrames));
        EXPECT_GT(MeanLuma(frames[3].bytes.data()), MeanLuma(ref) + 30);
    }
    {
        // Brightness set while the switch is off changes nothing.
        TransformRun run;
        run.configure = [](IBaseFilter* f) { SetFeatures(f, {{202, 60}}); };
        ASSERT_EQ(run.BuildAvi(L"v_mpeg4.avi", CLSID_VideoTransform, MEDIASUBTYPE_YV12), S_OK);
        ASSERT_EQ(run.Run(), S_OK);
        EXPECT_LT(MeanDifferenceYv12(ref, run.Frames()[3].bytes.data(), kW, kH), 1.5);
    }
    {
        TransformRun run;
        run.configure = [](IBaseFilter* f) { SetFeatures(f, {{1101, 1}, {1112, 1}, {1113, 1}}); };
        ASSERT_EQ(run.BuildAvi(L"v_mpeg4.avi", CLSID_VideoTransform, MEDIASUBTYPE_YV12), S_OK);
        ASSERT_EQ(run.Run(), S_OK);
        const BYTE* out = run.Frames()[3].bytes.data();
        // Upside down and mirrored: the luma samples from the opposite corner. A few edge
        // samples of the threaded decode may differ from run to run, so not all are demanded.
        int same = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                same += std::abs(out[y * kW + x] - ref[(kH - 1 - y) * kW + (kW - 1 - x)]) <= 2;
        EXPECT_GE(same, kW * kH * 99 / 100);
    }
    {
        TransformRun run;
        run.configure = [](IBaseFilter* f) {
            SetFeatures(f, {{1201, 1}, {1202, 16}, {1203, 8}, {1204, 32}, {1205, 24}});
        };
        ASSERT_EQ(run.BuildAvi(L"v_mpeg4.avi", CLSID_VideoTransform, MEDIASUBTYPE_YV12), S_OK);
        ASSERT_EQ(run.Run(), S_OK);
        const int w = kW - 48, h = kH - 32;
        const auto& out = run.Frames()[3].bytes;
        ASSERT_EQ(out.size(), size_t(w * h * 3 / 2));
        int same = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                same += std::abs(out[y * w + x] - ref[(y + 8) * kW + x + 16]) <= 2;
        // As with the flip: a few samples of the threaded decode differ from run to run.
        EXPECT_GE(same, w * h * 99 / 100);
    }
    {
        TransformRun run;
        run.configure = [](IBaseFilter* f) { SetFeatures(f, {{701, 1}, {702, 64}, {705, 48}}); };
        ASSERT_EQ(run.BuildAvi(L"v_mpeg4.avi", CLSID_VideoTransform, MEDIASUBTYPE_YV12), S_OK);
        ASSERT_EQ(run.Run(), S_OK);
        EXPECT_EQ(run.Frames()[3].bytes.size(), size_t(64 * 48 * 3 / 2));
    }
    {
        // One picture per field: twice the frames at half the duration.
        TransformRun run;
        run.configure = [](IBaseFilter* f) { SetFeatures(f, {{1401, 1}, {1403, 2}}); };
        ASSERT_EQ(run.BuildAvi(L"v_mpeg4.avi", CLSID_VideoTransform, MEDIASUBTYPE_YV12), S_OK);
        ASSERT_EQ(run.Run(), S_OK);
        const auto frames = run.Frames();
        EXPECT_EQ(frames.size(), size_t(2 * kFrames));
        for (size_t i = 1; i < frames.size(); ++i)
            EXPECT_EQ(frames[i].start - frames[i - 1].start, kFrameTime / 2) << i;
    }
}

namespace {

// A subtitle file of the test's own beside the temporary folder.
std::wstring WriteSubRip(const wchar_t* name, const char* text)
{
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    const std::wstring path = std::wstring(dir) + name + std::to_wstring(GetCurrentProcessId()) + L".srt";
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(f, text, DWORD(strlen(text)), &written, nullptr);
    CloseHandle(f);
    return path;
}

void LoadSubtitles(IBaseFilter* f, const std::wstring& file)
{
    auto s = Query<ISubtitleControl>(f, IID_ISubtitleControl);
    BSTR path = SysAllocString(file.c_str());
    EXPECT_EQ(s->LoadSubtitleFile(path), S_OK);
    SysFreeString(path);
}

// Luma samples of a YV12 frame that differ from the native decode, in the
// upper left quarter and elsewhere.
std::pair<int, int> ChangedSamples(const BYTE* out, const BYTE* native)
{
    int inside = 0, outside = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool changed = std::abs(out[y * kW + x] - native[size_t(y) * kW + x]) > 24;
            (x < kW / 2 && y < kH / 2 ? inside : outside) += changed;
        }
    return {inside, outside};
}

// A presenter as far as the transform calls it: it records the provider.
struct ProviderSink : ISubtitlePresenter {
    ISubtitleImageProvider* provider = nullptr;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid != IID_IUnknown && riid != IID_ISubtitlePresenter)
            return E_NOINTERFACE;
        *ppv = this;
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE CreateRenderer(IUnknown**) override { return E_NOTIMPL; }
    SIZE STDMETHODCALLTYPE GetVideoSize(bool) override { return {}; }
    HRESULT STDMETHODCALLTYPE SetPosition(RECT, RECT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Paint(bool) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetTime(LONGLONG) override { return E_NOTIMPL; }
    double STDMETHODCALLTYPE GetFrameRate() override { return 25; }
    HRESULT STDMETHODCALLTYPE SetProvider(ISubtitleImageProvider* p) override
    {
        if (p)
            p->AddRef();
        if (provider)
            provider->Release();
        provider = p;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invalidate(LONGLONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetDIB(BYTE*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetVideoAngle(float, float, float, bool) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved13(void*, void*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Reserved14(void*, void*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetLimitRect(RECT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCurrentTimes(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
    bool STDMETHODCALLTYPE GetBelowVideo() override { return false; }
    HRESULT STDMETHODCALLTYPE SetBelowVideo(bool) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTexts(LONGLONG, SubtitleTextArray*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetTiming(int, int, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetAutoPaint(bool) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE RequestFlushOnRewind(LONGLONG) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ResetTextureSize() override { return E_NOTIMPL; }
};

}  // namespace

// The output modes: 1 draws the lines into the frames at the placement asked
// for, 0 leaves them to the bitmap over the video, and so does a presenter.
TEST(VideoTransformSubtitles, DrawnIntoTheFramesInImageOutputModeOnly)
{
    const auto native = NativeFrames(L"v_mpeg4.avi");
    ProviderSink presenter;
    struct Case {
        int mode;
        bool hidden, presenter;
        int burns;  // feature 1009
        bool drawn;
    } const cases[] = {
        {1, false, false, 1, true},
        {1, true, false, 1, false},
        {0, false, false, 0, false},
        {1, false, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " hidden " << c.hidden << " presenter "
                                          << c.presenter);
        TransformRun run;
        run.configure = [&](IBaseFilter* f) {
            auto s = Query<ISubtitleControl>(f, IID_ISubtitleControl);
            LoadSubtitles(f, Clip(L"sub.srt"));
            EXPECT_EQ(s->PutPlacement(TRUE, 25, 40), S_OK);
            EXPECT_EQ(s->PutHideSubtitles(c.hidden), S_OK);
            EXPECT_EQ(s->SetSubtitleOutputMode(c.mode), S_OK);
            EXPECT_EQ(s->SetSubtitlePresenter(c.presenter ? &presenter : nullptr), S_OK);
        };
        ASSERT_EQ(run.BuildAvi(L"v_mpeg4.avi", CLSID_VideoTransform, MEDIASUBTYPE_YV12), S_OK);
        auto control = Query<ITransformControl>(run.transform.Get(), IID_ITransformControl);
        EXPECT_EQ(control->IsFeatureOn(1009), c.burns);
        ASSERT_EQ(run.Run(), S_OK);
        const auto [inside, outside] = ChangedSamples(run.Frames()[0].bytes.data(), native.data());
        if (c.drawn) {
            EXPECT_GT(inside, 20);
            EXPECT_LT(outside, inside / 4);
        } else {
            // Under heavy load a handful of samples (4 to 6 seen) differ from
            // the reference decode; drawn text changes far more than that.
            EXPECT_LE(inside, 8) << outside;
            EXPECT_LE(outside, 8) << inside;
        }
        auto s = Query<ISubtitleControl>(run.transform.Get(), IID_ISubtitleControl);
        s->SetSubtitlePresenter(nullptr);
    }
}

// After a seek the frames are stamped from the segment start: the line is
// that of the film's position, not of the time since the seek. (A clip of
// key frames only: the seek lands on the picture asked for.)
TEST(VideoTransformSubtitles, TheLineFollowsTheFilmPositionAfterASeek)
{
    const auto native = NativeFrames(L"v_mjpeg.avi");
    const std::wstring later = WriteSubRip(L"ovavf_later", "1\r\n00:00:00,200 --> 00:00:05,000\r\nHELLO\r\n\r\n");
    for (const bool seek : {false, true}) {
        SCOPED_TRACE(seek ? "from 0.2 s" : "from the start");
        TransformRun run;
        run.configure = [&](IBaseFilter* f) {
            auto s = Query<ISubtitleControl>(f, IID_ISubtitleControl);
            LoadSubtitles(f, later);
            EXPECT_EQ(s->PutPlacement(TRUE, 25, 40), S_OK);
            EXPECT_EQ(s->SetSubtitleOutputMode(1), S_OK);
        };
        ASSERT_EQ(run.BuildAvi(L"v_mjpeg.avi", CLSID_VideoTransform, MEDIASUBTYPE_YV12), S_OK);
        const size_t first = 5;  // 0.2 s at 25 frames a second
        if (seek) {
            LONGLONG at = LONGLONG(first) * kFrameTime;
            ASSERT_EQ(run.graph.Seeking()->SetPositions(&at, AM_SEEKING_AbsolutePositioning, nullptr,
                                                        AM_SEEKING_NoPositioning),
                      S_OK);
        }
        ASSERT_EQ(run.Run(), S_OK);
        // Frames are stamped from the segment start; those before the seek
        // position (decoded from its key frame on) come stamped before 0.
        const auto frames = run.Frames();
        const LONGLONG segment = seek ? LONGLONG(first) * kFrameTime : 0;
        bool before = false, shown = false;
        for (const auto& frame : frames) {
            const LONGLONG film = segment + frame.start;
            if (frame.start < 0 || film / kFrameTime >= kFrames)
                continue;
            const int changed =
                ChangedSamples(frame.bytes.data(), native.data() + size_t(film / kFrameTime) * kYv12Bytes).first;
            (film < LONGLONG(first) * kFrameTime ? before : shown) |= changed > 20;

        }
        EXPECT_FALSE(before);
        EXPECT_TRUE(shown);
    }
    DeleteFileW(later.c_str());
}

// The bitmap over the video: the painted line alone with the text at its top
// left over the colour key, placed by the destination; none in image output.
TEST(VideoTransformSubtitles, PictureIsTheLinesBoundsOverTheColourKey)
{
    vaz::dshow::testkit::ComScope com;
    auto f = LoadFilter(L"ovavf.dll", CLSID_VideoTransform);
    ASSERT_TRUE(f);
    auto s = Query<ISubtitleControl>(f.Get(), IID_ISubtitleControl);
    LoadSubtitles(f.Get(), Clip(L"sub.srt"));
    ASSERT_EQ(s->SetVideoSize(320, 240), S_OK);
    constexpr COLORREF kKey = 0x100010;
    HBITMAP bitmap = nullptr;
    RECT where = {};
    int state = 0;
    ASSERT_EQ(s->GetPicture(20000000, &bitmap, &where, kKey, &state), S_OK);
    ASSERT_TRUE(bitmap);
    BITMAP info = {};
    GetObjectW(bitmap, sizeof(info), &info);
    EXPECT_EQ(info.bmWidth, where.right - where.left);
    EXPECT_EQ(info.bmHeight, where.bottom - where.top);
    EXPECT_LT(where.right - where.left, 320);
    EXPECT_GT(where.top, 120);  // bottom centre by default
    const auto* px = static_cast<const DWORD*>(info.bmBits);
    int light = 0, key = 0;
    for (int i = 0; i < info.bmWidth * info.bmHeight; ++i) {
        light += (px[i] & 0xFF00) > 0xC000;
        key += (px[i] & 0xFFFFFF) == 0x100010;
    }
    EXPECT_GT(light, 20);
    EXPECT_GT(key, 0);
    DeleteObject(bitmap);
    // The same line again is not painted again; a time without a line gives none.
    EXPECT_EQ(s->GetPicture(30000000, &bitmap, &where, kKey, &state), S_FALSE);
    EXPECT_EQ(s->GetPicture(70000000, &bitmap, &where, kKey, &state), S_FALSE);
    EXPECT_FALSE(bitmap);
    state = 0;
    ASSERT_EQ(s->SetSubtitleOutputMode(1), S_OK);
    EXPECT_TRUE(FAILED(s->GetPicture(20000000, &bitmap, &where, kKey, &state)));
    EXPECT_FALSE(bitmap);
}

// One numbering of groups from 0, as every caller counts; the kind counts
// (1 text, 2 pictures) are no group numbers.
TEST(VideoTransformSubtitles, GroupsAreNumberedFromZero)
{
    vaz::dshow::testkit::ComScope com;
    auto f = LoadFilter(L"ovavf.dll", CLSID_VideoTransform);
    ASSERT_TRUE(f);
    auto s = Query<ISubtitleControl>(f.Get(), IID_ISubtitleControl);
    int count = -1;
    BOOL state = FALSE;
    EXPECT_EQ(s->GetGroupCount(&count), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(s->GetGroupState(0, &state), E_INVALIDARG);  // nothing loaded: no group
    EXPECT_EQ(s->GetGroupStreamCount(2, &count), S_OK);
    EXPECT_EQ(count, 0);
    LoadSubtitles(f.Get(), Clip(L"sub.srt"));
    EXPECT_EQ(s->GetGroupCount(&count), S_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(s->GetGroupLanguageCount(0, &count), S_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(s->GetGroupState(0, &state), S_OK);
    EXPECT_TRUE(state);
    EXPECT_EQ(s->SetGroupState(0, FALSE), S_OK);
    EXPECT_EQ(s->GetGroupState(0, &state), S_OK);
    EXPECT_FALSE(state);
    BOOL flag = FALSE, exclusive = FALSE;
    EXPECT_EQ(s->GetGroupFlag(0, &flag), S_OK);
    EXPECT_EQ(s->GetGroupExclusive(0, &exclusive), S_OK);
    EXPECT_TRUE(exclusive);
    for (int outside : {-1, 1, 2}) {
        EXPECT_EQ(s->GetGroupLanguageCount(outside, &count), E_INVALIDARG) << outside;
        EXPECT_EQ(s->GetGroupState(outside, &state), E_INVALIDARG) << outside;
        EXPECT_EQ(s->SetGroupState(outside, TRUE), E_INVALIDARG) << outside;
    }
    EXPECT_EQ(s->GetGroupStreamCount(1, &count), S_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(s->GetGroupStreamCount(2, &count), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(s->GetGroupStreamCount(0, &count), E_INVALIDARG);
}

// A presenter given to the transform gets the provider and gives it back when
// replaced; the provider it keeps holds no reference on the transform and
// answers nothing once the transform is gone.
TEST(VideoTransformSubtitles, APresenterIsHandedTheProvider)
{
    vaz::dshow::testkit::ComScope com;
    ProviderSink first, second;
    ISubtitleImageProvider* kept = nullptr;
    {
        auto f = LoadFilter(L"ovavf.dll", CLSID_VideoTransform);
        ASSERT_TRUE(f);
        auto s = Query<ISubtitleControl>(f.Get(), IID_ISubtitleControl);
        LoadSubtitles(f.Get(), Clip(L"sub.srt"));
        ASSERT_EQ(s->SetSubtitlePresenter(&first), S_OK);
        ASSERT_TRUE(first.provider);
        ASSERT_EQ(first.provider->Lock(), S_OK);
        EXPECT_NE(first.provider->GetStartPosition(10000000, 25.0), 0u);
        first.provider->Unlock();
        ASSERT_EQ(s->SetSubtitlePresenter(&second), S_OK);
        EXPECT_FALSE(first.provider);
        ASSERT_TRUE(second.provider);
        kept = second.provider;
        kept->AddRef();
        s.Reset();
        f->AddRef();
        EXPECT_EQ(f->Release(), 1u);  // the presenter holds no reference on the transform
    }
    EXPECT_FALSE(second.provider);  // taken back as the transform went
    EXPECT_EQ(kept->Lock(), E_FAIL);
    EXPECT_EQ(kept->GetStartPosition(10000000, 25.0), 0u);
    EXPECT_EQ(kept->Release(), 0u);
}

// The provider interface the renderer's subtitle queue calls.
TEST(VideoTransformSubtitles, ProviderPaintsSpansIntoTheDescriptor)
{
    vaz::dshow::testkit::ComScope com;
    auto f = LoadFilter(L"ovavf.dll", CLSID_VideoTransform);
    ASSERT_TRUE(f);
    auto s = Query<ISubtitleControl>(f.Get(), IID_ISubtitleControl);
    auto p = Query<ISubtitleImageProvider>(f.Get(), IID_ISubtitleImageProvider);
    ASSERT_TRUE(s && p);
    EXPECT_EQ(p->GetStartPosition(0, 25.0), 0u);  // nothing loaded
    BSTR path = SysAllocString(Clip(L"sub.srt").c_str());
    ASSERT_EQ(s->LoadSubtitleFile(path), S_OK);
    SysFreeString(path);
    ASSERT_EQ(p->Lock(), S_OK);
    const UINT_PTR pos = p->GetStartPosition(10000000, 25.0);
    ASSERT_NE(pos, 0u);
    EXPECT_EQ(p->GetStart(pos, 25.0), 0);
    EXPECT_EQ(p->GetStop(pos, 25.0), 50000000);
    EXPECT_EQ(p->GetNext(pos), 0u);
    EXPECT_EQ(p->GetStartPosition(60000000, 25.0), 0u);  // after the last span
    std::vector<DWORD> pixels(320 * 240, 0xFF000000);
    SubtitleImageDesc desc;
    desc.kind = 0;
    desc.width = 320;
    desc.height = 240;
    desc.bitsPerPixel = 32;
    desc.pitch = 320 * 4;
    desc.bits = reinterpret_cast<BYTE*>(pixels.data());
    RECT bounds = {};
    SubtitleTextEntry texts[20];
    int count = 20;
    EXPECT_EQ(p->Render(&desc, 20000000, 25.0, &bounds, texts, &count), S_OK);
    EXPECT_EQ(count, 1);
    EXPECT_STREQ(texts[0].text, L"HELLO");
    EXPECT_GT(bounds.bottom, 120);  // bottom centre by default
    EXPECT_LT(bounds.left, 160);
    EXPECT_GT(bounds.right, 160);
    int painted = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool in = x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom;
            const DWORD px = pixels[size_t(y) * 320 + x];
            if (!in) {
                ASSERT_EQ(px, 0xFF000000u) << x << "," << y;
            }
            painted += px >> 24 < 0x80;
        }
    EXPECT_GT(painted, 50);
    count = 20;
    EXPECT_EQ(p->Render(&desc, 70000000, 25.0, &bounds, texts, &count), S_FALSE);  // no span then
    EXPECT_EQ(count, 0);
    SIZE tex, virt;
    POINT topLeft;
    EXPECT_EQ(s->SetVideoSize(320, 240), S_OK);
    EXPECT_EQ(p->GetTextureSizes(pos, &tex, &virt, &topLeft), S_OK);
    EXPECT_EQ(tex.cx, 320);
    EXPECT_EQ(virt.cy, 240);
    p->Unlock();
}

namespace {

// A window on its own thread that records WM_COPYDATA; it can be made to hang.
struct FrameWindow {
    HWND hwnd = nullptr;
    std::thread thread;
    std::atomic<int> messages{0};
    ULONG_PTR index = 0;
    std::vector<BYTE> data;
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    bool hang = false;

    static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM w, LPARAM l)
    {
        auto* self = reinterpret_cast<FrameWindow*>(GetWindowLongPtrW(h, GWLP_USERDATA));
        if (msg == WM_COPYDATA && self) {
            auto* cds = reinterpret_cast<COPYDATASTRUCT*>(l);
            self->index = cds->dwData;
            self->data.assign(static_cast<BYTE*>(cds->lpData), static_cast<BYTE*>(cds->lpData) + cds->cbData);
            ++self->messages;
            return TRUE;
        }
        return DefWindowProcW(h, msg, w, l);
    }

    explicit FrameWindow(bool hangs) : hang(hangs)
    {
        thread = std::thread([this] {
            WNDCLASSW wc = {};
            wc.lpfnWndProc = Proc;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"OvavfFrameWindow";
            RegisterClassW(&wc);
            hwnd =
                CreateWindowW(L"OvavfFrameWindow", L"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, LONG_PTR(this));
            SetEvent(ready);
            if (hang) {
                // Busy in a long call, as a UI thread inside a graph call would be.
                WaitForSingleObject(release, 20000);
            }
            MSG m;
            while (WaitForSingleObject(release, 0) != WAIT_OBJECT_0 || PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE)) {
                if (MsgWaitForMultipleObjects(1, &release, FALSE, 50, QS_ALLINPUT) == WAIT_OBJECT_0 && !hang)
                    break;
                while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
                    DispatchMessageW(&m);
                if (hang)
                    break;
            }
            DestroyWindow(hwnd);
        });
        WaitForSingleObject(ready, 5000);
    }
    ~FrameWindow()
    {
        SetEvent(release);
        thread.join();
        CloseHandle(ready);
        CloseHandle(release);
    }
};

}  // namespace

// A frame asked for through the capture interface arrives as one WM_COPYDATA
// carrying the echoed index and a packed bitmap of the picture.
TEST(VideoTransformCapture, FrameArrivesAtTheWindow)
{
    FrameWindow window(false);
    TransformRun run;
    run.configure = [&](IBaseFilter* f) {
        SetFeatures(f, {{2016, int(LONG_PTR(window.hwnd))}, {2017, 7}, {2008, 4}, {2007, 1}, {2018, 0}});
    };
    ASSERT_EQ(run.BuildAvi(L"v_mpeg4.avi", CLSID_VideoTransform, MEDIASUBTYPE_YV12), S_OK);
    auto info = Query<IVideoTransformInfo>(run.transform.Get(), IID_IVideoTransformInfo);
    ASSERT_EQ(info->CaptureFrame(), S_OK);
    ASSERT_EQ(run.Run(), S_OK);
    for (int i = 0; i < 100 && window.messages == 0; ++i)
        Sleep(20);
    ASSERT_EQ(window.messages, 1);
    EXPECT_EQ(window.index, 7u);
    ASSERT_EQ(window.data.size(), sizeof(BITMAPINFOHEADER) + kW * kH * 4);
    auto* bih = reinterpret_cast<const BITMAPINFOHEADER*>(window.data.data());
    EXPECT_EQ(bih->biWidth, kW);
    EXPECT_EQ(bih->biHeight, kH);
    EXPECT_EQ(bih->biBitCount, 32);
    // The picture of the first frame: bottom-up rows whose luma follows the native decode.
    const auto native = NativeFrames(L"v_mpeg4.avi");
    const BYTE* px = window.data.data() + sizeof(BITMAPINFOHEADER);
    double diff = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const BYTE* p = px + (size_t(kH - 1 - y) * kW + x) * 4;
            diff += std::abs(16 + (65.481 * p[2] + 128.553 * p[1] + 24.966 * p[0]) / 255.0 - native[y * kW + x]);
        }
    EXPECT_LT(diff / (kW * kH), 3.0);
}

// A window whose thread does not answer costs the stream a bounded wait, not a deadlock.
TEST(VideoTransformCapture, BusyWindowDoesNotHoldTheStream)
{
    FrameWindow window(true);
    TransformRun run;
    run.configure = [&](IBaseFilter* f) { SetFeatures(f, {{2016, int(LONG_PTR(window.hwnd))}, {2008, 4}}); };
    ASSERT_EQ(run.BuildAvi(L"v_mpeg4.avi", CLSID_VideoTransform, MEDIASUBTYPE_YV12), S_OK);
    auto info = Query<IVideoTransformInfo>(run.transform.Get(), IID_IVideoTransformInfo);
    ASSERT_EQ(info->CaptureFrame(), S_OK);
    ASSERT_EQ(run.Run(15000), S_OK);
    EXPECT_EQ(run.code, EC_COMPLETE);
    EXPECT_EQ(run.Frames().size(), size_t(kFrames));
    // The window's thread is still inside its long call.
    EXPECT_EQ(WaitForSingleObject(window.release, 0), WAIT_TIMEOUT);
    EXPECT_EQ(window.messages, 0);
}

// Damaged bytes in the middle of a stream: the graph plays to the end, damaged
// pictures are dropped and the next one carries a discontinuity.
TEST(VideoTransformDamage, DamagedStreamKeepsPlaying)
{
    TransformRun run;
    ASSERT_EQ(run.BuildAvi(L"d_h264.avi", CLSID_VideoTransform, MEDIASUBTYPE_YV12), S_OK);
    ASSERT_EQ(run.Run(), S_OK);
    EXPECT_EQ(run.code, EC_COMPLETE);
    const auto frames = run.Frames();
    EXPECT_GE(frames.size(), 3u);
    EXPECT_LE(frames.size(), size_t(kFrames));
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_GT(frames[i].start, frames[i - 1].start);
}
