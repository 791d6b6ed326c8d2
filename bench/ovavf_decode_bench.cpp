// Decode throughput of the video transform of ovavf.dll in a real graph (our AVI
// source -> transform -> the system's null renderer, no clock), against
// libavcodec decoding the same H.264 stream directly in this process.
// Frame threading on, one thread per core, on both sides; best of several runs.
// usage: ovavf_decode_bench [runs]   (default 3)
// The interface header comes first: it uses the class library's strings, whose
// formatting functions the graph kit's headers deprecate.
#include "platform/ovavf/ovavf_interfaces.h"

#include "platform/dshow/streams.h"
#include "platform/dshow/testkit/graph_runner.h"
#include "framework/dshow/ovs_class_ids.h"

#include "bench/av_packets.h"
#include "bench/bench_util.h"
#include "bench/ovavf_bench_kit.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

using Microsoft::WRL::ComPtr;
using vaz::dshow::testkit::Graph;

// Least share of libavcodec's frame rate the transform must reach from memory: against 250 fps
// direct, 225 fps is the lowest pass.
constexpr double kGoal = 0.9;
// Five minutes for one graph run. A wait that fails makes DecodeInGraph return -1, which ends the
// whole benchmark.
constexpr DWORD kWaitMs = 300000;

// Counts logical processors, so two hardware threads of one core count as two. Windows reports
// those of the current processor group, at most 64.
int Cores()
{
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    return int(si.dwNumberOfProcessors);
}

// Packets of the Annex B stream, split by libavcodec's parser before timing.
bench::Packets Packets(const std::wstring& path)
{
    return bench::ParseStream(AV_CODEC_ID_H264, path);
}

// Frames decoded and milliseconds taken by libavcodec alone.
double DecodeDirect(const bench::Packets& packets, int* frames)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    // The thread settings must stand before avcodec_open2, which sets up the workers from them.
    ctx->thread_count = Cores();
    ctx->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    *frames = 0;
    // Opening the codec falls inside the measured time, so starting its threads counts; finding it
    // and the allocations above do not.
    bench::Stopwatch clock;
    if (avcodec_open2(ctx, codec, nullptr) < 0)
        return -1;
    // Takes every frame that is ready. Any non-zero result ends the loop, whether the decoder
    // wants more input, has reached its end or failed.
    auto drain = [&] {
        while (avcodec_receive_frame(ctx, frame) == 0) {
            ++*frames;
            av_frame_unref(frame);
        }
    };
    for (const auto& p : packets) {
        // av_new_packet adds the zeroed padding the decoder may read past the data, which the
        // vectors do not have. This copy is part of the measured time.
        av_new_packet(pkt, int(p.size()));
        memcpy(pkt->data, p.data(), p.size());
        // EAGAIN means the packet was not taken, so frames are drained and the same packet is sent
        // again. Any other error leaves the loop and the packet is dropped.
        while (avcodec_send_packet(ctx, pkt) == AVERROR(EAGAIN))
            drain();
        av_packet_unref(pkt);
        drain();
    }
    // A null packet starts the flush. Frame threads and reordering hold back the last frames, and
    // without this they would be missing from the count.
    avcodec_send_packet(ctx, nullptr);
    drain();
    const double ms = clock.Ms();
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
    return ms;
}

// 400000 units of 100 ns are 40 ms a frame, or 25 fps, the same duration PacketSource is given for
// its time stamps. The format block carries no parameter sets, so they have to come in the
// packets.
CMediaType H264Type()
{
    CMediaType mt;
    auto* vih = reinterpret_cast<VIDEOINFOHEADER*>(mt.AllocFormatBuffer(sizeof(VIDEOINFOHEADER)));
    ZeroMemory(vih, sizeof(*vih));
    vih->AvgTimePerFrame = 400000;
    vih->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    vih->bmiHeader.biWidth = 1280;
    vih->bmiHeader.biHeight = 720;
    vih->bmiHeader.biCompression = MAKEFOURCC('H', '2', '6', '4');
    const FOURCCMap sub(vih->bmiHeader.biCompression);
    mt.SetType(&MEDIATYPE_Video);
    mt.SetSubtype(&sub);
    mt.SetFormatType(&FORMAT_VideoInfo);
    return mt;
}

// Milliseconds from Run to the end of the stream through the graph; the
// renderer's frame count comes back through the transform's frame counter.
double DecodeInGraph(const std::wstring& clip, const bench::Packets* packets, int* frames, std::string* sinkName,
                     bool withTransform = true)
{
    Graph graph;
    if (FAILED(graph.Create()))
        return -1;
    ComPtr<IBaseFilter> source;
    if (packets) {
        // The source keeps only a pointer to the packets, so they must outlive the graph.
        source = new bench::PacketSource(packets, H264Type(), 400000);
    } else {
        source = bench::LoadFilter(L"ovs.dll", CLSID_MorvaAviSource);
        ComPtr<IFileSourceFilter> fs;
        if (!source || FAILED(source.As(&fs)) || FAILED(fs->Load(clip.c_str(), nullptr)))
            return -1;
    }
    ComPtr<IBaseFilter> transform = bench::LoadFilter(L"ovavf.dll", ovavf::CLSID_VideoTransform);
    if (!transform)
        return -1;
    ComPtr<IBaseFilter> sink;
    if (SUCCEEDED(CoCreateInstance(bench::kNullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                   reinterpret_cast<void**>(sink.GetAddressOf())))) {
        *sinkName = "system null renderer";
    } else {
        // Attach takes over the reference Create hands out, where the assignments above add one of
        // their own. The sink's name goes into the table heading, since the two sinks need not
        // cost the same.
        sink.Attach(vaz::dshow::testkit::RecordingSink::Create());
        *sinkName = "recording sink";
    }
    graph.Add(source.Get(), L"Source");
    graph.Add(sink.Get(), L"Sink");
    if (withTransform) {
        graph.Add(transform.Get(), L"Transform");
        if (FAILED(graph.ConnectDirect(source.Get(), transform.Get())) ||
            FAILED(graph.ConnectDirect(transform.Get(), sink.Get())))
            return -1;
    } else if (FAILED(graph.ConnectDirect(source.Get(), sink.Get()))) {
        return -1;
    }
    ComPtr<IMediaFilter> mf;
    graph.Builder()->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(mf.GetAddressOf()));
    // With no clock, samples are not held until their time stamps; otherwise playback would be
    // paced at 25 fps and the decoder's speed would not show.
    if (mf)
        mf->SetSyncSource(nullptr);
    ComPtr<ovavf::ITransformControl> control;
    transform->QueryInterface(ovavf::IID_ITransformControl, reinterpret_cast<void**>(control.GetAddressOf()));
    // Loading and connecting the filters is already done here and is not timed.
    bench::Stopwatch clock;
    long code = 0;
    if (FAILED(graph.Run()) || FAILED(graph.WaitForCompletion(kWaitMs, &code)))
        return -1;
    const double ms = clock.Ms();
    *frames = control && withTransform ? control->IsFeatureOn(ovavf::feature::kCurrentFrame) : 0;
    graph.Stop();
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    // Text that is not a number gives 0 from atoi and so, like 0 or a negative count, one run.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    vaz::dshow::testkit::ComScope com;
    const std::wstring dir = bench::ClipDir();
    const std::wstring avi = dir + L"h264_720p.avi";
    const auto packets = Packets(dir + L"h264_720p.h264");
    if (packets.empty())
        return bench::CannotRun("no benchmark clip (build the ovavf_bench_clip target)");
    int directFrames = 0, memoryFrames = 0, aviFrames = 0, unused = 0;
    std::string sinkName, ignored;
    std::vector<double> direct, memory, avis, reading;
    // Each round takes all four measurements in turn, so a slow spell of the machine is less
    // likely to hit only one of them.
    for (int i = 0; i < runs; ++i) {
        direct.push_back(DecodeDirect(packets, &directFrames));
        memory.push_back(DecodeInGraph(L"", &packets, &memoryFrames, &sinkName));
        avis.push_back(DecodeInGraph(avi, nullptr, &aviFrames, &ignored));
        // Without the transform the source feeds the sink directly, showing how much of the AVI
        // time is reading. Its frame count is 0.
        reading.push_back(DecodeInGraph(avi, nullptr, &unused, &ignored, false));
        // Checking the newest value is enough, as earlier ones passed in their own round. A -1
        // left in would be picked as the fastest time.
        for (const auto* v : {&direct, &memory, &avis, &reading})
            if (v->back() < 0)
                return bench::CannotRun("a decode failed");
    }
    // Uses the fastest run: 1500 frames in 6200, 6000 and 6400 ms give 1500 * 1000 / 6000 = 250
    // fps.
    auto fps = [](int frames, const std::vector<double>& ms) {
        return frames * 1000.0 / *std::min_element(ms.begin(), ms.end());
    };
    const double fpsDirect = fps(directFrames, direct);
    const double fpsMemory = fps(memoryFrames, memory);
    const double ratio = fpsMemory / fpsDirect;
    bench::Table t(
        bench::Format("H.264 1280x720, %d threads, best of %d runs, into the %s", Cores(), runs, sinkName.c_str()));
    t.Row("libavcodec directly (the limit)",
          bench::Format("%d frames, %.1f fps (%s)", directFrames, fpsDirect, bench::Spread(direct).c_str()));
    t.Row("transform, packets from memory",
          bench::Format("%d frames, %.1f fps (%s)", memoryFrames, fpsMemory, bench::Spread(memory).c_str()));
    t.Row("transform behind our AVI source",
          bench::Format("%d frames, %.1f fps (%s)", aviFrames, fps(aviFrames, avis), bench::Spread(avis).c_str()));
    t.Row("our AVI source alone, no decoding", bench::Spread(reading));
    // Speed alone does not pass: a ratio of 0.95 still fails if the transform's frame count
    // differs from libavcodec's by even one.
    t.Row("transform / libavcodec", bench::Format("%.3f", ratio), bench::Format(">= %.1f", kGoal),
          bench::Verdict(ratio >= kGoal && memoryFrames == directFrames));
    t.Print();
    return 0;
}
