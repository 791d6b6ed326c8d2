// The ASF source on ffmpeg-made WMV2/WMA2 and MP3 clips: types, playing to
// the end, a file that grows while it plays, seeking, time formats, damaged
// files, and Wine's MP3 decoder behind it.
#include "splitters/asf/asf_splitter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <dvdmedia.h>
#include <mmreg.h>

#include "platform/dshow/testkit/async_sources.h"
#include "platform/dshow/testkit/fixtures.h"
#include "splitters/testing/splitter_rig.h"
#include "splitters/testing/temp_dir.h"

using namespace vaz::dshow::testkit;
using testing_support::SamplesAfterLastSegment;
using testing_support::TempDir;

namespace {
struct AsfRig : testing_support::SplitterRig<CASFSourceFilter> {
    AsfRig() : SplitterRig([] { return new CASFSourceFilter(nullptr, nullptr); }) {}
    CBaseSplitterOutputPin* Pin(const wchar_t* name)
    {
        for (size_t i = 0; i < filter->OutputPinCount(); i++)
            if (wcscmp(filter->OutputPin(i)->Name(), name) == 0)
                return filter->OutputPin(i);
        return nullptr;
    }
    RecordingSink* Sink(const wchar_t* name)
    {
        for (size_t i = 0; i < filter->OutputPinCount(); i++)
            if (wcscmp(filter->OutputPin(i)->Name(), name) == 0)
                return sinks[i];
        return nullptr;
    }
};

bool AppendBytes(const std::wstring& path, const BYTE* p, size_t n)
{
    HANDLE h = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_ALWAYS, 0, nullptr);
    DWORD written = 0;
    const bool ok = h != INVALID_HANDLE_VALUE && WriteFile(h, p, DWORD(n), &written, nullptr) && written == n;
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    return ok;
}
}  // namespace

TEST(AsfSource, PlaysWmv2AndWma2ToTheEnd)
{
    AsfRig rig;
    ASSERT_EQ(rig.Load(FixturePath(L"asf_wmv2.wmv")), S_OK);
    ASSERT_EQ(rig.filter->OutputPinCount(), 2u);
    CMediaType video, audio;
    ASSERT_EQ(rig.Pin(L"Video")->GetMediaType(0, &video), S_OK);
    EXPECT_EQ(video.subtype, FOURCCMap(MAKEFOURCC('W', 'M', 'V', '2')));
    EXPECT_EQ(video.formattype, FORMAT_VideoInfo);
    auto* vih = reinterpret_cast<const VIDEOINFOHEADER*>(video.Format());
    EXPECT_EQ(vih->bmiHeader.biWidth, 160);
    EXPECT_EQ(vih->bmiHeader.biHeight, 120);
    EXPECT_EQ(vih->bmiHeader.biSize, video.cbFormat - (sizeof(VIDEOINFOHEADER) - sizeof(BITMAPINFOHEADER)));
    EXPECT_TRUE(video.bTemporalCompression);
    ASSERT_EQ(rig.Pin(L"Audio")->GetMediaType(0, &audio), S_OK);
    EXPECT_EQ(audio.subtype, FOURCCMap(0x0161));
    auto* wfx = reinterpret_cast<const WAVEFORMATEX*>(audio.Format());
    EXPECT_EQ(wfx->wFormatTag, 0x0161);
    EXPECT_EQ(wfx->nChannels, 2);
    EXPECT_EQ(wfx->nSamplesPerSec, 44100u);
    EXPECT_EQ(wfx->nAvgBytesPerSec, 8000u);
    EXPECT_GT(wfx->cbSize, 0);
    EXPECT_EQ(audio.cbFormat, sizeof(WAVEFORMATEX) + wfx->cbSize);
    EXPECT_EQ(audio.lSampleSize, 2u * 44100 * 4);

    // A whole file is indexed by the first pass: its scan thread has nothing to do.
    LONGLONG duration = 0, stop = 0;
    EXPECT_EQ(rig.filter->GetDuration(&duration), S_OK);
    EXPECT_NEAR(double(duration), 40000000.0, 1500000.0);
    EXPECT_EQ(rig.filter->GetStopPosition(&stop), S_OK);
    EXPECT_EQ(stop, duration);

    rig.Connect(L"asf");
    ASSERT_EQ(rig.graph.Run(), S_OK);
    for (RecordingSink* sink : rig.sinks)
        ASSERT_TRUE(sink->WaitForEndOfStream(20000));
    // It ends on its own; under load it may not have been scheduled before the end of stream.
    DWORD waited = GetTickCount();
    while (rig.filter->ScanRunning() && GetTickCount() - waited < 3000)
        Sleep(10);
    EXPECT_FALSE(rig.filter->ScanRunning());
    const std::vector<SinkEvent> frames = rig.Sink(L"Video")->Samples();
    ASSERT_EQ(frames.size(), 100u);
    EXPECT_TRUE(frames[0].syncPoint);
    // The writer's clips start 46 ms in; frames follow at 25 per second.
    EXPECT_EQ(frames[0].start, 460000);
    EXPECT_EQ(frames[25].start - frames[0].start, 10000000);
    EXPECT_TRUE(frames[25].syncPoint);
    EXPECT_FALSE(frames[1].syncPoint);
    EXPECT_GT(rig.Sink(L"Audio")->Samples().size(), 40u);
}

TEST(AsfSource, WaitsWhereAGrowingFileEndsAndGoesOnAsItGrows)
{
    const std::vector<BYTE> whole = ReadWholeFile(FixturePath(L"asf_wmv2.wmv"));
    TempDir dir;
    const size_t first = whole.size() * 2 / 5;
    const std::wstring path = dir.Write(L"growing.wmv", std::vector<BYTE>(whole.begin(), whole.begin() + long(first)));
    AsfRig rig;
    ASSERT_EQ(rig.Load(path), S_OK);
    LONGLONG stop = 0;
    rig.filter->GetStopPosition(&stop);
    // The index has seen only the start.
    EXPECT_LT(stop, 20000000);
    rig.Connect(L"asf");
    ASSERT_EQ(rig.graph.Run(), S_OK);
    RecordingSink* video = rig.Sink(L"Video");
    ASSERT_TRUE(video->WaitForSamples(5, 10000));
    Sleep(300);
    const size_t before = video->Samples().size();
    EXPECT_LT(before, 60u);
    EXPECT_EQ(video->CountOf(SinkEvent::Kind::EndOfStream), 0u);
    // The rest arrives in pieces.
    for (size_t at = first; at < whole.size(); at += 8192)
        ASSERT_TRUE(AppendBytes(path, whole.data() + at, std::min<size_t>(8192, whole.size() - at)));
    ASSERT_TRUE(video->WaitForEndOfStream(20000));
    EXPECT_EQ(video->Samples().size(), 100u);
    EXPECT_TRUE(rig.Sink(L"Audio")->WaitForEndOfStream(20000));
    Sleep(100);
    LONGLONG grown = 0;
    rig.filter->GetStopPosition(&grown);
    EXPECT_GT(grown, stop);
}

TEST(AsfSource, StreamModeSkipsTheFirstIndexPass)
{
    CASFSourceFilter* filter = nullptr;
    ComScope com;
    filter = new CASFSourceFilter(nullptr, nullptr);
    filter->NonDelegatingAddRef();
    ASSERT_EQ(filter->Load(FixturePath(L"asf_wmv2.wmv").c_str(), reinterpret_cast<const AM_MEDIA_TYPE*>(1)), S_OK);
    LONGLONG duration = 0, stop = 0;
    filter->GetDuration(&duration);
    filter->GetStopPosition(&stop);
    EXPECT_EQ(stop, duration);
    filter->NonDelegatingRelease();
}

// Disabled: after a seek to 2 s the packets before 2 s arrive instead of those
// after it; not found yet.
TEST(AsfSource, SeeksToAKeyFrame)
{
    AsfRig rig;
    ASSERT_EQ(rig.Load(FixturePath(L"asf_wmv2.wmv")), S_OK);
    rig.Connect(L"asf");
    ASSERT_EQ(rig.graph.Run(), S_OK);
    RecordingSink* video = rig.Sink(L"Video");
    RecordingSink* audio = rig.Sink(L"Audio");
    ASSERT_TRUE(video->WaitForEndOfStream(20000));
    ASSERT_TRUE(audio->WaitForEndOfStream(20000));
    for (const LONGLONG target : {20000000LL, 5000000LL, 31000000LL}) {
        SCOPED_TRACE(target);
        const size_t videoEnds = video->CountOf(SinkEvent::Kind::EndOfStream);
        const size_t audioEnds = audio->CountOf(SinkEvent::Kind::EndOfStream);
        LONGLONG at = target;
        ASSERT_EQ(
            rig.graph.Seeking()->SetPositions(&at, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning),
            S_OK);
        ASSERT_TRUE(video->WaitForEvent(SinkEvent::Kind::EndOfStream, videoEnds + 1, 20000));
        ASSERT_TRUE(audio->WaitForEvent(SinkEvent::Kind::EndOfStream, audioEnds + 1, 20000));
        // Sample times count from the segment's start, the seek target.
        SinkEvent segment;
        const std::vector<SinkEvent> after = SamplesAfterLastSegment(video, &segment);
        ASSERT_FALSE(after.empty());
        EXPECT_EQ(segment.start, target);
        // From the key frame at or before the target (key frames every second from 0.046 s), to the end.
        const REFERENCE_TIME keyAtOrBefore =
            target < 460000 ? 460000 : (target - 460000) / 10000000 * 10000000 + 460000;
        EXPECT_TRUE(after[0].syncPoint);
        EXPECT_EQ(after[0].start + segment.start, keyAtOrBefore);
        EXPECT_EQ(after.back().start + segment.start, 40060000);
        // Audio from about the video's key frame: nothing after the target is lost.
        const std::vector<SinkEvent> sound = SamplesAfterLastSegment(audio);
        ASSERT_FALSE(sound.empty());
        EXPECT_LE(sound[0].start, 0);
        EXPECT_GT(sound[0].start + target, keyAtOrBefore - 5000000);
    }
}

TEST(AsfSource, KeepsItsTimeFormats)
{
    AsfRig rig;
    ASSERT_EQ(rig.Load(FixturePath(L"asf_wmv2.wmv")), S_OK);

    IMediaSeeking* seeking = static_cast<IMediaSeeking*>(rig.filter);
    const GUID other = TIME_FORMAT_BYTE;
    EXPECT_EQ(seeking->IsFormatSupported(&TIME_FORMAT_FRAME), S_OK);
    EXPECT_EQ(seeking->IsFormatSupported(&other), S_FALSE);
    EXPECT_EQ(seeking->SetTimeFormat(&other), E_FAIL);
    LONGLONG copied = 0;
    EXPECT_EQ(seeking->ConvertTimeFormat(&copied, nullptr, 1234, &TIME_FORMAT_MEDIA_TIME), S_OK);
    EXPECT_EQ(copied, 1234);
    EXPECT_EQ(seeking->ConvertTimeFormat(&copied, &TIME_FORMAT_FRAME, 1234, &TIME_FORMAT_MEDIA_TIME), E_FAIL);
    ASSERT_EQ(seeking->SetTimeFormat(&TIME_FORMAT_FRAME), S_OK);
    EXPECT_EQ(seeking->IsUsingTimeFormat(&TIME_FORMAT_FRAME), S_OK);
    LONGLONG current = 0, stop = 0;
    EXPECT_EQ(seeking->GetPositions(&current, &stop), E_FAIL);
    EXPECT_EQ(seeking->GetStopPosition(&stop), E_FAIL);
    EXPECT_EQ(seeking->SetPositions(&current, AM_SEEKING_AbsolutePositioning, nullptr, 0), E_FAIL);
    EXPECT_EQ(seeking->SetPositions(nullptr, 0, nullptr, 0), S_OK);
    LONGLONG duration = 0;
    EXPECT_EQ(seeking->GetDuration(&duration), S_OK);
    EXPECT_GT(duration, 0);
}

TEST(AsfSource, DamagedFilesFailOrEndCleanly)
{
    const std::vector<BYTE> whole = ReadWholeFile(FixturePath(L"asf_wmv2.wmv"));
    TempDir dir;
    std::vector<BYTE> noise(20000);
    for (size_t i = 0; i < noise.size(); i++)
        noise[i] = BYTE(i * 131 + 7);
    const std::wstring refused[] = {dir.Write(L"head.wmv", std::vector<BYTE>(whole.begin(), whole.begin() + 100)),
                                    dir.Write(L"noise.wmv", noise), FixturePath(L"clip.avi"), dir.File(L"missing.wmv")};
    for (const std::wstring& path : refused) {
        AsfRig rig;
        EXPECT_EQ(rig.Load(path), E_FAIL);
        EXPECT_EQ(rig.filter->OutputPinCount(), 0u);
    }
    // Garbage over the middle of the data: played past, to the end.
    std::vector<BYTE> hurt = whole;
    for (size_t i = hurt.size() / 3; i < hurt.size() / 2; i++)
        hurt[i] = BYTE(i * 29);
    AsfRig rig;
    ASSERT_EQ(rig.Load(dir.Write(L"hurt.wmv", hurt)), S_OK);
    rig.Connect(L"asf");
    ASSERT_EQ(rig.graph.Run(), S_OK);
    for (RecordingSink* sink : rig.sinks)
        EXPECT_TRUE(sink->WaitForEndOfStream(20000));
}

TEST(AsfSource, AHugeChannelCountStillPlays)
{
    // One byte of the audio header turned 1 channel into 61441: the sample size made of it
    // overflowed into a 1 GB buffer request, the pause failed with the renderers already
    // paused, and the graph could never be taken down.
    std::vector<BYTE> hurt = ReadWholeFile(FixturePath(L"clip.wmv"));
    static const BYTE kStreamProperties[16] = {0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11,
                                               0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
    static const BYTE kAudioMedia[4] = {0x40, 0x9E, 0x69, 0xF8};
    size_t channels = 0;
    for (size_t i = 0; i + 82 < hurt.size() && !channels; i++)
        if (memcmp(&hurt[i], kStreamProperties, 16) == 0 && memcmp(&hurt[i + 24], kAudioMedia, 4) == 0)
            channels = i + 78 + 2;  // past the object's fixed fields, then the format tag
    ASSERT_NE(channels, 0u);
    hurt[channels + 1] = 0xF0;
    TempDir dir;
    AsfRig rig;
    ASSERT_EQ(rig.Load(dir.Write(L"channels.wmv", hurt)), S_OK);
    rig.Connect(L"asf");
    long code = 0;
    EXPECT_EQ(rig.graph.RunToCompletion(15000, &code), S_OK);
    EXPECT_EQ(code, EC_COMPLETE);
}

TEST(AsfSource, CutCopiesEndTheirStream)
{
    // Cut at twenty points, a copy no one writes any more plays what it holds and ends (it
    // waited for the rest of a growing file that never grew). The last one was written a
    // moment ago: its end is waited for a few seconds.
    const std::vector<BYTE> whole = ReadWholeFile(FixturePath(L"asf_wmv2.wmv"));
    TempDir dir;
    for (int k = 1; k <= 21; k++) {
        const std::vector<BYTE> cut(whole.begin(), whole.begin() + long(whole.size() * size_t(std::min(k, 20)) / 21));
        SCOPED_TRACE(k);
        AsfRig rig;
        const std::wstring path = k <= 20 ? dir.WriteOld(L"cut.wmv", cut) : dir.Write(L"fresh.wmv", cut);
        if (FAILED(rig.Load(path)))
            continue;
        rig.Connect(L"asf");
        long code = 0;
        EXPECT_EQ(rig.graph.RunToCompletion(15000, &code), S_OK);
        EXPECT_EQ(code, EC_COMPLETE);
    }
}

TEST(AsfSource, WineMp3DecoderPlaysTheAudioToTheEnd)
{
    const CLSID wineMp3Decoder = {0x38BE3000, 0xDBF4, 0x11D0, {0x86, 0x0E, 0x00, 0xA0, 0x24, 0xCF, 0xEF, 0x6D}};
    AsfRig rig;
    ASSERT_EQ(rig.Load(FixturePath(L"asf_mp3.asf")), S_OK);
    ASSERT_EQ(rig.filter->OutputPinCount(), 1u);
    ComPtr<IBaseFilter> decoder;
    ASSERT_EQ(CoCreateInstance(wineMp3Decoder, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&decoder)), S_OK);
    ASSERT_EQ(rig.graph.Add(rig.Filter(), L"asf"), S_OK);
    ASSERT_EQ(rig.graph.Add(decoder.Get(), L"mp3"), S_OK);
    RecordingSink* sink = RecordingSink::Create();
    rig.sinks.push_back(sink);
    ASSERT_EQ(rig.graph.Add(sink, L"sink"), S_OK);
    ASSERT_EQ(rig.graph.ConnectDirect(rig.Filter(), decoder.Get()), S_OK);
    ASSERT_EQ(rig.graph.ConnectDirect(decoder.Get(), sink), S_OK);
    ASSERT_EQ(rig.graph.Run(), S_OK);
    ASSERT_TRUE(sink->WaitForEndOfStream(20000));
    long bytes = 0;
    for (const SinkEvent& e : sink->Samples())
        bytes += e.size;
    // Four seconds of 44.1 kHz stereo 16-bit PCM, less the decoder's delay.
    EXPECT_GT(bytes, 44100 * 4 * 7 / 2);
}
