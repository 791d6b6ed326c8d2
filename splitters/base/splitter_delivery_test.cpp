// How the splitter framework's output pins deliver to filters it did not
// write: the system's MP3 decoder behind the test container, and the
// allocator a downstream pin asks for, kept and grown.
#include "splitters/testing/test_container.h"

#include <gtest/gtest.h>

#include "platform/dshow/testkit/fixtures.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"
#include "splitters/testing/splitter_rig.h"
#include "splitters/testing/temp_dir.h"

using namespace testcontainer;
using namespace vaz::dshow::testkit;
using testing_support::SamplesAfterLastSegment;
using testing_support::TempDir;
using Ev = SinkEvent::Kind;

namespace {
const CLSID kMpegLayer3Decoder = {0x38BE3000, 0xDBF4, 0x11D0, {0x86, 0x0E, 0x00, 0xA0, 0x24, 0xCF, 0xEF, 0x6D}};

// Gives an empty vector when the file cannot be opened, so a missing fixture shows up as zero
// frames in the caller.
std::vector<BYTE> ReadWhole(const std::wstring& path)
{
    std::vector<BYTE> bytes;
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return bytes;
    bytes.resize(GetFileSize(h, nullptr));
    DWORD got = 0;
    ReadFile(h, bytes.data(), DWORD(bytes.size()), &got, nullptr);
    CloseHandle(h);
    // Cut to what was really read, so a short or failed read leaves no zero tail to parse.
    bytes.resize(got);
    return bytes;
}

// The frames of an MPEG-1 layer III stream at 44100 Hz, by their headers.
std::vector<std::vector<BYTE>> Mp3Frames(const std::vector<BYTE>& b)
{
    // Rates in kbit/s by header code. Codes 0 and 15 give 0, so the length comes out below 4 and
    // the walk stops there.
    static const int kKbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    std::vector<std::vector<BYTE>> frames;
    for (size_t at = 0; at + 4 <= b.size();) {
        // The 0xFE mask leaves out the protection bit, so frames with and without a CRC both pass.
        // The last test takes sample-rate code 0, which is 44100 Hz.
        bool header = b[at] == 0xFF && (b[at + 1] & 0xFE) == 0xFA && ((b[at + 2] >> 2) & 3) == 0;
        // At 128 kbit/s this is 144000 * 128 / 44100 = 417 bytes, or 418 with the padding bit set.
        size_t len = header ? 144000 * size_t(kKbps[b[at + 2] >> 4]) / 44100 + ((b[at + 2] >> 1) & 1) : 0;
        // There is no search for a later sync: a tag in front would yield no frames, and a frame
        // cut off by the end of the data is dropped.
        if (len < 4 || at + len > b.size())
            break;
        frames.emplace_back(b.begin() + long(at), b.begin() + long(at + len));
        at += len;
    }
    return frames;
}

std::wstring WriteMp3Clip(const TempDir& dir, size_t* frameCount)
{
    std::vector<std::vector<BYTE>> frames = Mp3Frames(ReadWhole(FixturePath(L"frames.mp3")));
    *frameCount = frames.size();
    std::vector<Record> records;
    // 1152 samples at 44100 Hz, rounded down to 261224 units of 100 ns. Start and stop are
    // multiples of this one value, so neighbouring records meet without a gap.
    const REFERENCE_TIME frame = 1152 * 10000000LL / 44100;
    for (size_t i = 0; i < frames.size(); i++)
        records.push_back({1, kSync, REFERENCE_TIME(i) * frame, REFERENCE_TIME(i + 1) * frame, frames[i]});
    // A sample size far below a frame's: the pin's own floor must carry it.
    return dir.Write(L"mp3.vztc", Serialize({{1, kMp3, 16}}, REFERENCE_TIME(frames.size()) * frame, records));
}

// Asks the sink's input pin for its allocator and reads the properties. If a step fails the result
// stays all zeros, which the checks below reject.
ALLOCATOR_PROPERTIES SinkAllocator(RecordingSink* sink)
{
    ALLOCATOR_PROPERTIES props = {};
    IMemInputPin* input = nullptr;
    IMemAllocator* alloc = nullptr;
    if (SUCCEEDED(sink->InputPin()->QueryInterface(IID_IMemInputPin, reinterpret_cast<void**>(&input)))) {
        if (SUCCEEDED(input->GetAllocator(&alloc))) {
            alloc->GetProperties(&props);
            alloc->Release();
        }
        input->Release();
    }
    return props;
}
}  // namespace

TEST(SplitterDelivery, SystemMp3DecoderDecodesEveryFrameOfTheTestContainer)
{
    TempDir dir;
    ComScope com;
    size_t frames = 0;
    std::wstring path = WriteMp3Clip(dir, &frames);
    // Without this guard an unreadable fixture would give zero frames, and the byte check below
    // would compare 0 with 0.
    ASSERT_GT(frames, 50u);
    HRESULT hr = S_OK;
    auto* container = new CTestContainer(nullptr, &hr);
    // The test's own reference, given back by NonDelegatingRelease at the end.
    container->NonDelegatingAddRef();
    IFileSourceFilter* fs = nullptr;
    container->NonDelegatingQueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&fs));
    ASSERT_EQ(fs->Load(path.c_str(), nullptr), S_OK);
    fs->Release();
    IBaseFilter* decoder = nullptr;
    ASSERT_EQ(CoCreateInstance(kMpegLayer3Decoder, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void**>(&decoder)),
              S_OK);
    RecordingSink* sink = RecordingSink::Create();
    RunReport r = RunChain({static_cast<IBaseFilter*>(container), decoder}, sink, 20000);
    EXPECT_EQ(r.connect, S_OK);
    EXPECT_EQ(r.run, S_OK);
    EXPECT_EQ(r.code, EC_COMPLETE);
    long bytes = 0;
    for (const SinkEvent& e : r.Samples())
        bytes += e.size;
    // 1152 samples of 2 channels and 2 bytes make 4608 bytes a frame, so 51 frames would be
    // 235008.
    EXPECT_EQ(bytes, long(frames * 1152 * 4));  // every frame decoded, 16-bit stereo
    sink->Release();
    decoder->Release();
    container->NonDelegatingRelease();
}

TEST(SplitterDelivery, AllocatorKeepsDownstreamRequestsAndGrowsForALargePacket)
{
    TempDir dir;
    const DWORD kLarge = 400 * 1024;  // above the smallest buffer the pin asks for
    std::vector<Record> records;
    for (int i = 0; i < 10; i++) {
        // Record 5 is the large one, so small packets pass both before and after the growth. Each
        // record lasts 40 ms, and the ten together fill the declared 4000000 units.
        Record r{1, kSync, i * 400000LL, (i + 1) * 400000LL, std::vector<BYTE>(i == 5 ? kLarge : 100, BYTE(i))};
        records.push_back(r);
    }
    std::wstring path = dir.Write(L"large.vztc", Serialize({{1, kAudio, 16}}, 4000000, records));
    struct Case {
        const char* name;
        bool keepLast;
        // An allocator refuses new properties while a buffer is out. A sink that holds its last
        // sample is therefore expected to cost one flush before the buffers can grow, and a sink
        // that holds nothing none.
        size_t flushes;  // before end of stream
    } cases[] = {{"sink keeps nothing", false, 0}, {"sink keeps its last sample", true, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Rig : testing_support::SplitterRig<CTestContainer> {
            Rig()
                : SplitterRig([] {
                      HRESULT hr = E_FAIL;
                      return new CTestContainer(nullptr, &hr, true);
                  })
            {}
        } rig;
        ASSERT_EQ(rig.Load(path), S_OK);
        ASSERT_EQ(rig.graph.Add(rig.Filter(), L"container"), S_OK);
        RecordingSink* sink = RecordingSink::Create();
        rig.sinks.push_back(sink);
        // Six buffers of 1000 bytes, aligned to 16. This has to be set before ConnectDirect, since
        // the allocator is negotiated while the pins connect.
        ALLOCATOR_PROPERTIES wanted = {6, 1000, 16, 0};
        sink->SetAllocatorRequirements(wanted);
        sink->SetKeepLastSample(c.keepLast);
        ASSERT_EQ(rig.graph.Add(sink, L"sink"), S_OK);
        ASSERT_EQ(rig.graph.ConnectDirect(rig.Filter(), sink), S_OK);
        ALLOCATOR_PROPERTIES got = SinkAllocator(sink);
        EXPECT_GE(got.cBuffers, 6);
        EXPECT_EQ(got.cbAlign, 16);
        EXPECT_GE(got.cbBuffer, 256 * 1024);
        long code = 0;
        ASSERT_EQ(rig.graph.RunToCompletion(20000, &code), S_OK);
        EXPECT_EQ(code, EC_COMPLETE);
        std::vector<SinkEvent> samples = SamplesAfterLastSegment(sink);
        // Holds for both cases: the flush must neither lose a packet nor deliver one twice.
        ASSERT_EQ(samples.size(), 10u);
        for (int i = 0; i < 10; i++)
            EXPECT_EQ(samples[i].size, long(i == 5 ? kLarge : 100)) << i;
        size_t flushes = 0;
        for (const SinkEvent& e : sink->Events()) {
            // Flushes after the end of the stream have nothing to do with the growth and are left
            // out.
            if (e.kind == Ev::EndOfStream)
                break;
            flushes += e.kind == Ev::BeginFlush;
        }
        EXPECT_EQ(flushes, c.flushes);
        // The grown buffer must leave half as much again as the packet needs: 614400 bytes for
        // 409600.
        EXPECT_GE(SinkAllocator(sink).cbBuffer, LONG(kLarge * 3 / 2));
    }
}
