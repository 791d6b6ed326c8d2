// The AVI source in front of the system's own audio decoders, beside the
// system's AVI splitter reading the same file: both decode to the end.
#include "splitters/avi/avi_splitter.h"

#include <gtest/gtest.h>

#include "platform/dshow/testkit/fixtures.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"

using namespace vaz::dshow::testkit;
using Ev = SinkEvent::Kind;

namespace {
const CLSID kMpegLayer3Decoder = {0x38BE3000, 0xDBF4, 0x11D0, {0x86, 0x0E, 0x00, 0xA0, 0x24, 0xCF, 0xEF, 0x6D}};
const CLSID kMpegAudioDecoder = {0x4A2286E0, 0x7BEF, 0x11CE, {0x9B, 0xD9, 0x00, 0x00, 0xE2, 0x02, 0x59, 0x9C}};

// Returns a reference the caller must release, or null when the class can't be created, because
// the HRESULT is dropped and f keeps its initial value. Both decode helpers test for null before
// they use the result.
IBaseFilter* CreateSystemFilter(const CLSID& clsid)
{
    IBaseFilter* f = nullptr;
    CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void**>(&f));
    return f;
}

// One run boiled down to what the test compares. A default-constructed value, with 0 bytes, is
// what a helper returns when it could not build its chain.
struct Decoded {
    RunReport report;
    long bytes = 0;
    size_t flushesBeforeFirstSample = 0;
};

// Walks the events in recorded order, so a flush counts only until the first sample: BeginFlush,
// Sample, BeginFlush gives 1.
Decoded Summarise(RunReport r)
{
    Decoded d;
    bool sample = false;
    for (const SinkEvent& e : r.events) {
        if (e.kind == Ev::Sample) {
            sample = true;
            d.bytes += e.size;
        } else if (e.kind == Ev::BeginFlush && !sample) {
            d.flushesBeforeFirstSample++;
        }
    }
    // The move has to follow the loop, which still reads r.events.
    d.report = std::move(r);
    return d;
}

// The file through the system's reader, AVI splitter and the decoder.
Decoded DecodeWithSystemSplitter(const std::wstring& path, const CLSID& decoderClsid)
{
    IBaseFilter* reader = CreateSystemFilter(CLSID_AsyncReader);
    IBaseFilter* splitter = CreateSystemFilter(CLSID_AviSplitter);
    IBaseFilter* decoder = CreateSystemFilter(decoderClsid);
    Decoded d;
    if (reader && splitter && decoder) {
        IFileSourceFilter* fs = nullptr;
        reader->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&fs));
        fs->Load(path.c_str(), nullptr);
        fs->Release();
        RecordingSink* sink = RecordingSink::Create();
        d = Summarise(RunChain({reader, splitter, decoder}, sink, 20000));
        sink->Release();
    }
    // Releases whichever filters were created, so a partly failed setup leaks no reference.
    for (IBaseFilter* f : {reader, splitter, decoder})
        if (f)
            f->Release();
    return d;
}

// Counterpart of DecodeWithSystemSplitter with one filter in place of reader and splitter: the
// source opens the path itself and feeds the decoder directly.
Decoded DecodeWithOurSource(const std::wstring& path, const CLSID& decoderClsid)
{
    HRESULT hr = S_OK;
    auto* source = new CAviSourceFilter(nullptr, &hr);
    // Takes the reference that the last NonDelegatingRelease gives back; the source has to outlive
    // fs and the chain run.
    source->NonDelegatingAddRef();
    IBaseFilter* decoder = CreateSystemFilter(decoderClsid);
    Decoded d;
    IFileSourceFilter* fs = nullptr;
    source->NonDelegatingQueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&fs));
    if (decoder && fs && fs->Load(path.c_str(), nullptr) == S_OK) {
        RecordingSink* sink = RecordingSink::Create();
        d = Summarise(RunChain({static_cast<IBaseFilter*>(source), decoder}, sink, 20000));
        sink->Release();
    }
    if (fs)
        fs->Release();
    if (decoder)
        decoder->Release();
    source->NonDelegatingRelease();
    return d;
}
}  // namespace

// The system splitter's run sets the expected byte count for the same clip and decoder, so no PCM
// size is hard-coded here.
TEST(AviSplitter, SystemAudioDecodersDecodeToTheEnd)
{
    ComScope com;
    struct Case {
        const wchar_t* clip;
        const CLSID* decoder;
    } cases[] = {{L"avi_mp3.avi", &kMpegLayer3Decoder}, {L"avi_mp2.avi", &kMpegAudioDecoder}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip);
        std::wstring path = FixturePath(c.clip);
        ASSERT_FALSE(path.empty());
        Decoded want = DecodeWithSystemSplitter(path, *c.decoder);
        // The reference run is asserted first: without a completed run and some output, the
        // equality below would prove nothing.
        ASSERT_EQ(want.report.connect, S_OK);
        ASSERT_EQ(want.report.code, EC_COMPLETE);
        ASSERT_GT(want.bytes, 0);

        Decoded got = DecodeWithOurSource(path, *c.decoder);
        ASSERT_EQ(got.report.connect, S_OK);
        EXPECT_EQ(got.report.run, S_OK);
        EXPECT_EQ(got.report.code, EC_COMPLETE);
        // An equal byte count shows that no audio was lost or repeated on the way to the decoder.
        EXPECT_EQ(got.bytes, want.bytes);
        EXPECT_EQ(got.flushesBeforeFirstSample, 0u);
    }
}
