// Wine's own MP3 decoder behind the Ogg source: an OGM MP3 stream written by the
// test from the native encoder's frames, decoded to the end.
#include "splitters/ogg/ogg_splitter.h"

#include <gtest/gtest.h>

#include "platform/dshow/testkit/async_sources.h"
#include "platform/dshow/testkit/fixtures.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"
#include "splitters/ogg/testing/ogg_writer.h"
#include "splitters/testing/splitter_rig.h"
#include "splitters/testing/temp_dir.h"

using namespace oggtest;
using namespace vaz::dshow::testkit;

namespace {
const CLSID kWineMp3Decoder = {0x38BE3000, 0xDBF4, 0x11D0, {0x86, 0x0E, 0x00, 0xA0, 0x24, 0xCF, 0xEF, 0x6D}};
constexpr BYTE kFirstPage = 2;
}  // namespace

// Each MP3 frame becomes one OGM packet on a page of its own, and the amount of PCM that reaches
// the sink shows whether the whole stream went through the decoder.
TEST(OggSplitter, WineMp3DecoderDecodesAnOgmMp3StreamToTheEnd)
{
    // Declared first, so it is destroyed last, after the rig and the decoder pointer.
    ComScope com;
    // Two seconds of 44.1 kHz mono at 64 kbit/s.
    const std::vector<Bytes> frames = Mp3Frames(ReadWholeFile(FixturePath(L"ogg_frames.mp3")));
    // Also keeps frames.size() - 2 in the lower bound below from wrapping round, as that
    // subtraction is unsigned.
    ASSERT_GT(frames.size(), 60u);
    // 64 kbit/s is 8,000 bytes a second.
    const OgmHeader audio = OgmAudio("0055", 44100, 1, 8000);
    Writer w;
    w.Page({1, 0, 0, kFirstPage, {OgmIdentification(audio)}});
    int64_t samples = 0;
    uint32_t sequence = 1;
    for (const Bytes& frame : frames) {
        // The granule is the sample count at the end of the page, so it is raised before the page
        // is written: 1,152 for the first frame, 2,304 for the second.
        samples += 1152;
        w.Page({1, sequence++, samples, 0, {OgmData(0x00, 0, 0, frame)}});
    }
    // Declared before the rig, so the rig is gone before the directory object is destroyed.
    testing_support::TempDir dir;
    const std::wstring path = dir.Write(L"mp3.ogm", w.bytes);

    testing_support::SplitterRig<COggSplitter> rig([]() -> COggSplitter* {
        HRESULT hr = S_OK;
        return new COggSource(nullptr, &hr);
    });
    ASSERT_EQ(rig.Load(path), S_OK);
    ASSERT_EQ(rig.filter->OutputPinCount(), 1u);
    ComPtr<IBaseFilter> decoder;
    ASSERT_EQ(CoCreateInstance(kWineMp3Decoder, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&decoder)), S_OK);
    RecordingSink* sink = RecordingSink::Create();
    rig.sinks.push_back(sink);
    ASSERT_EQ(rig.graph.Add(rig.Filter(), L"ogg"), S_OK);
    ASSERT_EQ(rig.graph.Add(decoder.Get(), L"mp3"), S_OK);
    ASSERT_EQ(rig.graph.Add(sink, L"sink"), S_OK);
    ComPtr<IPin> decoderIn = FindPin(decoder.Get(), PINDIR_INPUT);
    ASSERT_EQ(rig.graph.Builder()->ConnectDirect(rig.filter->OutputPin(0), decoderIn.Get(), nullptr), S_OK);
    ASSERT_EQ(rig.graph.ConnectDirect(decoder.Get(), sink), S_OK);
    ASSERT_EQ(rig.graph.Run(), S_OK);
    EXPECT_TRUE(sink->WaitForEndOfStream(10000));
    long bytes = 0;
    for (const SinkEvent& e : sink->Samples())
        bytes += e.size;
    // Every frame decoded: 1,152 16-bit samples each, less the decoder's delay of a frame or two.
    EXPECT_GE(bytes, long(frames.size() - 2) * 1152 * 2);
    // For 76 frames the two bounds are 170,496 and 175,104 bytes.
    EXPECT_LE(bytes, long(frames.size()) * 1152 * 2);
}
