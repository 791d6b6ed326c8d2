// Wine's own MP3 decoder behind the FLV source, to the end of the stream.
#include "splitters/flv/flv_splitter.h"

#include <gtest/gtest.h>

#include "platform/dshow/testkit/fixtures.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"

using namespace vaz::dshow::testkit;

namespace {
// Connects the source's audio pin to the MP3 decoder and the decoder to a recording sink, then
// plays a clip and counts the decoded bytes. The file must be loaded before the pins are
// connected, since loading creates them.
const CLSID kWineMp3Decoder = {0x38BE3000, 0xDBF4, 0x11D0, {0x86, 0x0E, 0x00, 0xA0, 0x24, 0xCF, 0xEF, 0x6D}};
}

TEST(FlvSplitter, WineMp3DecoderDecodesTheAudioToTheEnd)
{
    // Declared first so that it is destroyed last, after the interface pointers and the graph.
    ComScope com;
    HRESULT hr = S_OK;
    auto* source = new CFLVSourceFilter(nullptr, &hr);
    // A new filter starts with a count of zero, so without this reference the release of the file
    // interface below would destroy it.
    source->NonDelegatingAddRef();
    IFileSourceFilter* fs = nullptr;
    source->NonDelegatingQueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&fs));
    ASSERT_EQ(fs->Load(FixturePath(L"flv_h263.flv").c_str(), nullptr), S_OK);
    fs->Release();
    ComPtr<IBaseFilter> decoder;
    ASSERT_EQ(CoCreateInstance(kWineMp3Decoder, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&decoder)), S_OK);
    Graph graph;
    ASSERT_EQ(graph.Create(), S_OK);
    ASSERT_EQ(graph.Add(static_cast<IBaseFilter*>(source), L"flv"), S_OK);
    ASSERT_EQ(graph.Add(decoder.Get(), L"mp3"), S_OK);
    RecordingSink* sink = RecordingSink::Create();
    ASSERT_EQ(graph.Add(sink, L"sink"), S_OK);
    ComPtr<IPin> decoderIn = FindPin(decoder.Get(), PINDIR_INPUT);
    ASSERT_EQ(graph.Builder()->ConnectDirect(source->FindOutputPin(CFLVSplitterFilter::kAudioTrack), decoderIn.Get(),
                                             nullptr),
              S_OK);
    ASSERT_EQ(graph.ConnectDirect(decoder.Get(), sink), S_OK);
    ASSERT_EQ(graph.Run(), S_OK);
    EXPECT_TRUE(sink->WaitForEndOfStream(10000));
    // Two seconds of 22,050 Hz mono 16-bit audio, less the decoder's delay.
    long bytes = 0;
    for (const SinkEvent& e : sink->Samples())
        bytes += e.size;
    // Two full seconds would be 88200 bytes. The limit is three quarters of that, 66150.
    EXPECT_GT(bytes, 22050 * 2 * 3 / 2);
    // Streaming has to end before the test gives up its own references.
    graph.Stop();
    sink->Release();
    source->NonDelegatingRelease();
}
