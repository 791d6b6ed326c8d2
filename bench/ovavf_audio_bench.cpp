// Audio decode throughput of the audio transform of ovavf.dll in a real graph
// (packets from memory -> transform -> the system's null renderer, no clock), against
// libavcodec decoding the same packets directly in this process; also behind our
// AVI source. MP3 and AAC, 60 s of 48 kHz stereo each, then 600 s each (where the
// graph's start and end weigh little); best of several runs, the reference and the
// transform from memory on one core.
// usage: ovavf_audio_bench [runs]   (default 5)
#include "platform/ovavf/ovavf_interfaces.h"

#include "bench/ovavf_bench_kit.h"

#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"
#include "framework/dshow/ovs_class_ids.h"

#include "bench/av_packets.h"
#include "bench/bench_util.h"

#include <mmreg.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

using Microsoft::WRL::ComPtr;
using vaz::dshow::testkit::Graph;

constexpr double kGoal = 0.9;
constexpr DWORD kWaitMs = 300000;

struct Codec {
    const char* name;
    AVCodecID id;
    WORD tag;
    const wchar_t* stream;
    const wchar_t* avi;
    REFERENCE_TIME frameTime;  // of one packet
};

// Plain PCM in packets of one MP3 frame each: what the graph costs without decoding.
const Codec kPcm = {"PCM", AV_CODEC_ID_PCM_S16LE, WAVE_FORMAT_PCM, nullptr, nullptr, 240000};

const Codec kCodecs[] = {
    {"MP3 192 kbit/s", AV_CODEC_ID_MP3, WAVE_FORMAT_MPEGLAYER3, L"audio.mp3", L"audio_mp3.avi", 240000},
    {"AAC 192 kbit/s", AV_CODEC_ID_AAC, 0xFF, L"audio.aac", L"audio_aac.avi", 213333},
};

// Whole frames of the elementary stream, split by libavcodec's parser before timing.
bench::Packets Parse(const Codec& c, const std::wstring& path)
{
    return bench::ParseStream(c.id, path);
}

// Milliseconds libavcodec alone takes; samples per channel decoded.
double DecodeDirect(const Codec& c, const bench::Packets& packets, long long* samples)
{
    const AVCodec* codec = avcodec_find_decoder(c.id);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    *samples = 0;
    bench::Stopwatch clock;
    if (avcodec_open2(ctx, codec, nullptr) < 0)
        return -1;
    auto drain = [&] {
        while (avcodec_receive_frame(ctx, frame) == 0) {
            *samples += frame->nb_samples;
            av_frame_unref(frame);
        }
    };
    for (const auto& p : packets) {
        av_new_packet(pkt, int(p.size()));
        memcpy(pkt->data, p.data(), p.size());
        avcodec_send_packet(ctx, pkt);
        av_packet_unref(pkt);
        drain();
    }
    avcodec_send_packet(ctx, nullptr);
    drain();
    const double ms = clock.Ms();
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    return ms;
}

CMediaType StreamType(const Codec& c)
{
    CMediaType mt;
    auto* wfx = reinterpret_cast<WAVEFORMATEX*>(mt.AllocFormatBuffer(sizeof(MPEGLAYER3WAVEFORMAT)));
    ZeroMemory(wfx, sizeof(MPEGLAYER3WAVEFORMAT));
    *wfx = {c.tag, 2, 48000, 24000, 1, 0, 0};
    if (c.tag == WAVE_FORMAT_PCM)
        *wfx = {c.tag, 2, 48000, 192000, 4, 16, 0};
    const FOURCCMap sub(c.tag);
    mt.SetType(&MEDIATYPE_Audio);
    mt.SetSubtype(&sub);
    mt.SetFormatType(&FORMAT_WaveFormatEx);
    return mt;
}

// Milliseconds from Run to the end of the stream; with a recording sink the
// delivered samples are counted (outside the timed runs).
double DecodeInGraph(const Codec& c, const bench::Packets* packets, const std::wstring& avi, long long* samples)
{
    Graph graph;
    if (FAILED(graph.Create()))
        return -1;
    ComPtr<IBaseFilter> source;
    if (packets) {
        source = new bench::PacketSource(packets, StreamType(c), c.frameTime);
    } else {
        source = bench::LoadFilter(L"ovs.dll", CLSID_MorvaAviSource);
        ComPtr<IFileSourceFilter> fs;
        if (!source || FAILED(source.As(&fs)) || FAILED(fs->Load(avi.c_str(), nullptr)))
            return -1;
    }
    ComPtr<IBaseFilter> transform = bench::LoadFilter(L"ovavf.dll", ovavf::CLSID_AudioTransform);
    ComPtr<IBaseFilter> sink;
    ComPtr<vaz::dshow::testkit::RecordingSink> recorder;
    if (samples) {
        recorder.Attach(vaz::dshow::testkit::RecordingSink::Create());
        recorder->SetHashSamples(false);
        sink = recorder.Get();
    } else if (FAILED(CoCreateInstance(bench::kNullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                       reinterpret_cast<void**>(sink.GetAddressOf())))) {
        return -1;
    }
    if (!transform)
        return -1;
    graph.Add(source.Get(), L"Source");
    graph.Add(transform.Get(), L"Transform");
    graph.Add(sink.Get(), L"Sink");
    if (FAILED(graph.ConnectDirect(source.Get(), transform.Get())) ||
        FAILED(graph.ConnectDirect(transform.Get(), sink.Get())))
        return -1;
    ComPtr<IMediaFilter> mf;
    graph.Builder()->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(mf.GetAddressOf()));
    if (mf)
        mf->SetSyncSource(nullptr);
    bench::Stopwatch clock;
    long code = 0;
    if (FAILED(graph.Run()) || FAILED(graph.WaitForCompletion(kWaitMs, &code)))
        return -1;
    const double ms = clock.Ms();
    graph.Stop();
    if (samples) {
        *samples = 0;
        for (const auto& e : recorder->Samples())
            *samples += e.size / 4;  // 16-bit stereo
    }
    return ms;
}

// While it lives, every thread of the process runs on the core this one is on:
// the graph decodes on its source's thread and the reference on this one, and
// shared virtual cores can differ in speed by a quarter for seconds at a time.
// (Our AVI source's threads work side by side, so its runs keep every core.)
class OneCore {
public:
    OneCore()
    {
        DWORD_PTR system = 0;
        if (GetProcessAffinityMask(GetCurrentProcess(), &m_mask, &system))
            SetProcessAffinityMask(GetCurrentProcess(), DWORD_PTR(1) << GetCurrentProcessorNumber());
    }
    ~OneCore()
    {
        if (m_mask)
            SetProcessAffinityMask(GetCurrentProcess(), m_mask);
    }
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;

private:
    DWORD_PTR m_mask = 0;
};

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    vaz::dshow::testkit::ComScope com;
    const std::wstring dir = bench::ClipDir();
    for (const int seconds : {60, 600})
        for (const Codec& c : kCodecs) {
            const std::wstring prefix = seconds == 60 ? L"" : L"long_";
            const bench::Packets packets = Parse(c, dir + prefix + c.stream);
            if (packets.empty())
                return bench::CannotRun("no benchmark clip (build the ovavf_audio_bench_clip target)");
            long long directSamples = 0, graphSamples = 0;
            if (DecodeInGraph(c, &packets, L"", &graphSamples) < 0)
                return bench::CannotRun("the graph did not run");
            std::vector<double> direct, memory, avi;
            for (int i = 0; i < runs; ++i) {
                {
                    const OneCore core;
                    direct.push_back(DecodeDirect(c, packets, &directSamples));
                    memory.push_back(DecodeInGraph(c, &packets, L"", nullptr));
                }
                avi.push_back(DecodeInGraph(c, nullptr, dir + prefix + c.avi, nullptr));
                for (const auto* v : {&direct, &memory, &avi})
                    if (v->back() < 0)
                        return bench::CannotRun("a decode failed");
            }
            const bench::Packets pcm(packets.size(), std::vector<uint8_t>(1152 * 4));
            std::vector<double> plain;
            for (int i = 0; i < runs; ++i) {
                const OneCore core;
                plain.push_back(DecodeInGraph(kPcm, &pcm, L"", nullptr));
            }
            const auto rate = [&](const std::vector<double>& ms) {
                return double(directSamples) / 48000.0 / (*std::min_element(ms.begin(), ms.end()) / 1000.0);
            };
            const double ratio = rate(memory) / rate(direct);
            bench::Table t(bench::Format("%s, %d s 48 kHz stereo, best of %d runs, into the system null renderer",
                                         c.name, seconds, runs));
            t.Row("libavcodec directly (the limit)",
                  bench::Format("%.0f x real time (%s)", rate(direct), bench::Spread(direct).c_str()));
            t.Row("transform, packets from memory",
                  bench::Format("%.0f x real time (%s)", rate(memory), bench::Spread(memory).c_str()));
            t.Row("transform behind our AVI source",
                  bench::Format("%.0f x real time (%s)", rate(avi), bench::Spread(avi).c_str()));
            t.Row("same packet count as PCM (no decoding)", bench::Spread(plain));
            t.Row("samples: transform / libavcodec", bench::Format("%lld / %lld", graphSamples, directSamples));
            t.Row("transform / libavcodec", bench::Format("%.3f", ratio), bench::Format(">= %.1f", kGoal),
                  bench::Verdict(ratio >= kGoal && std::llabs(graphSamples - directSamples) <= 2048));
            t.Print();
        }
    return 0;
}
