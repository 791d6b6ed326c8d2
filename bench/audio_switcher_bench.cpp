// Throughput of the audio switcher with every processing stage on (channel
// matrix, normalise and boost, pitch correction, down-sampling) for 48 kHz
// 5.1 16-bit input, as a multiple of real time, beside a plain copy of the
// same buffers and the switcher with its stages off. Best of five runs.
#include <cmath>
#include <cstring>

#include "bench/bench_util.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "player/filters/audio/audio_switcher.h"
#include "player/filters/audio/testing/pcm_source.h"

using namespace vaz::dshow::testkit;
using namespace vaz::filters::testing;

namespace {

constexpr int kRate = 48000, kChannels = 6, kFrames = 4800, kBlocks = 600;  // 60 s
constexpr CLSID kAcceptedSink = {0xAEFA5024, 0x215A, 0x4FC7, {0x97, 0xA4, 0x10, 0x43, 0xC8, 0x6F, 0xD0, 0xB8}};

std::vector<PcmBlock> MakeBlocks()
{
    std::vector<PcmBlock> blocks(kBlocks);
    for (int b = 0; b < kBlocks; ++b) {
        std::vector<int16_t> s(kFrames * kChannels);
        for (int i = 0; i < kFrames; ++i)
            for (int c = 0; c < kChannels; ++c)
                s[i * kChannels + c] = static_cast<int16_t>(9000 * std::sin((b * kFrames + i) * (0.01 + 0.003 * c)));
        blocks[b].bytes = Pcm16(s);
    }
    return blocks;
}

// Wall time of one run through the graph, in ms; negative on failure.
double RunOnce(const std::vector<PcmBlock>& blocks, bool everything)
{
    HRESULT hr = S_OK;
    ComPtr<CAudioSwitcherFilter> sw;
    sw = ComPtr<CAudioSwitcherFilter>(new CAudioSwitcherFilter(nullptr, &hr));
    if (everything) {
        DWORD m[kMaxAudioChannels][kMaxAudioChannels] = {};
        for (int i = 0; i < kChannels; ++i)
            m[kChannels - 1][i] = 1u << ((i + 1) % kChannels);  // rotate the speakers
        sw->SetChannelMatrix(true, &m);
        sw->SetLevelSettings(true, true, 2.0f);
        sw->SetResampleTo44100(true);
    }
    ComPtr<PcmSource> source;
    source = Adopt(PcmSource::Create(MakeWaveType(1, kChannels, kRate, 16, 0x3F), blocks, everything ? 1.5 : 1.0));
    ComPtr<RecordingSink> sink;
    sink = Adopt(RecordingSink::Create());
    sink->SetClassId(kAcceptedSink);
    sink->SetHashSamples(false);
    Graph g;
    if (FAILED(g.Create()) || FAILED(g.Add(source.Get(), L"PCM")) || FAILED(g.Add(sw.Get(), L"Audio Relay")) ||
        FAILED(g.Add(sink.Get(), L"Sink")) || FAILED(g.ConnectDirect(source.Get(), sw.Get())) ||
        FAILED(g.ConnectDirect(sw.Get(), sink.Get())))
        return -1;
    // No clock: the graph runs as fast as the filters go.
    ComPtr<IMediaFilter> mf;
    g.Builder()->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(mf.GetAddressOf()));
    if (mf)
        mf->SetSyncSource(nullptr);
    bench::Stopwatch watch;
    long code = 0;
    if (FAILED(g.RunToCompletion(120000, &code)) || code != EC_COMPLETE)
        return -1;
    const double ms = watch.Ms();
    if (sink->Samples().size() != blocks.size() || (everything && !sw->LastBlockPitchCorrected()))
        return -1;
    return ms;
}

double CopyOnce(const std::vector<PcmBlock>& blocks)
{
    std::vector<BYTE> out(blocks[0].bytes.size());
    bench::Stopwatch watch;
    volatile BYTE sink = 0;
    for (const PcmBlock& b : blocks) {
        memcpy(out.data(), b.bytes.data(), b.bytes.size());
        sink = sink + out[b.bytes.size() / 2];
    }
    return watch.Ms();
}

}  // namespace

int main()
{
    ComScope com;
    SetThreadAffinityMask(GetCurrentThread(), 1);
    const std::vector<PcmBlock> blocks = MakeBlocks();
    const double audioMs = 1000.0 * kBlocks * kFrames / kRate;
    double best[3] = {1e300, 1e300, 1e300};
    for (int run = 0; run < 5; ++run) {
        best[0] = std::min(best[0], CopyOnce(blocks));
        const double off = RunOnce(blocks, false);
        const double on = RunOnce(blocks, true);
        if (off < 0 || on < 0)
            return bench::CannotRun("the switcher graph did not run to the end");
        best[1] = std::min(best[1], off);
        best[2] = std::min(best[2], on);
    }
    const double samples = static_cast<double>(kBlocks) * kFrames;
    bench::Table t("Audio switcher, 48 kHz 5.1 16-bit, 60 s of audio (best of 5)");
    t.Row("plain copy of the buffers", bench::Format("%.0f x real time (%.2f ms)", audioMs / best[0], best[0]));
    t.Row("switcher, stages off", bench::Format("%.0f x real time (%.1f ms, %.1f M samples/s)", audioMs / best[1],
                                                best[1], samples / best[1] / 1000.0));
    t.Row("switcher, every stage on",
          bench::Format("%.0f x real time (%.1f ms, %.1f M samples/s)", audioMs / best[2], best[2],
                        samples / best[2] / 1000.0),
          ">= 200 x real time", bench::Verdict(audioMs / best[2] >= 200));
    // Without the codec library the pitch shifter falls back to its own, far slower transform.
    const HMODULE codec = GetModuleHandleW(L"ovcodec.dll");
    t.Row("pitch shifter's transform",
          codec && GetProcAddress(codec, "av_fft_calc") ? "ovcodec.dll" : "own (no ovcodec.dll)");
    t.Print();
    return 0;
}
