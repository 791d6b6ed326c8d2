// Decode throughput of the video transform of ovavf.dll in a real graph (our AVI
// source -> transform -> the system's null renderer, no clock), against
// libavcodec decoding the same H.264 stream directly in this process.
// Frame threading on, one thread per core, on both sides; best of several runs.
// usage: ovavf_decode_bench [runs]   (default 3)
// The interface header comes first: it uses the class library's strings, whose
// formatting functions the graph kit's headers deprecate.
#include "platform/ovavf/ovavf_interfaces.h"

#include "platform/dshow/testkit/graph_runner.h"
#include "splitters/module/class_ids.h"

#include "bench/bench_util.h"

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
// The system's null renderer (qedit); mingw-w64 does not declare it.
constexpr CLSID kNullRenderer = {0xC1F400A4, 0x3F08, 0x11D3, {0x9F, 0x0B, 0x00, 0x60, 0x08, 0x03, 0x9E, 0x37}};
constexpr DWORD kWaitMs = 300000;

std::wstring ClipDir()
{
    wchar_t exe[MAX_PATH] = {};
    std::wstring path(exe, GetModuleFileNameW(nullptr, exe, MAX_PATH));
    path.resize(path.find_last_of(L"\\/"));
    path.resize(path.find_last_of(L"\\/"));
    return path + L"\\fixtures\\bench\\";
}

ComPtr<IBaseFilter> LoadFilter(const wchar_t* dll, REFCLSID clsid)
{
    HMODULE m = LoadLibraryW(dll);
    auto get =
        m ? reinterpret_cast<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>(GetProcAddress(m, "DllGetClassObject"))
          : nullptr;
    ComPtr<IClassFactory> factory;
    ComPtr<IBaseFilter> filter;
    if (get && SUCCEEDED(get(clsid, IID_IClassFactory, reinterpret_cast<void**>(factory.GetAddressOf()))))
        factory->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void**>(filter.GetAddressOf()));
    return filter;
}

int Cores()
{
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    return int(si.dwNumberOfProcessors);
}

// Packets of the Annex B stream, split by libavcodec's parser before timing.
std::vector<std::vector<uint8_t>> Packets(const std::wstring& path)
{
    std::ifstream f(path.c_str(), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::vector<std::vector<uint8_t>> out;
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecParserContext* parser = av_parser_init(AV_CODEC_ID_H264);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    size_t at = 0;
    while (parser && ctx) {
        uint8_t* data = nullptr;
        int size = 0;
        const int left = int(bytes.size() - at);
        const int used = av_parser_parse2(parser, ctx, &data, &size, left ? bytes.data() + at : nullptr, left,
                                          AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        at += size_t(used);
        if (size)
            out.emplace_back(data, data + size);
        else if (!left)
            break;
    }
    av_parser_close(parser);
    avcodec_free_context(&ctx);
    return out;
}

// Frames decoded and milliseconds taken by libavcodec alone.
double DecodeDirect(const std::vector<std::vector<uint8_t>>& packets, int* frames)
{
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->thread_count = Cores();
    ctx->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    *frames = 0;
    bench::Stopwatch clock;
    if (avcodec_open2(ctx, codec, nullptr) < 0)
        return -1;
    auto drain = [&] {
        while (avcodec_receive_frame(ctx, frame) == 0) {
            ++*frames;
            av_frame_unref(frame);
        }
    };
    for (const auto& p : packets) {
        av_new_packet(pkt, int(p.size()));
        memcpy(pkt->data, p.data(), p.size());
        while (avcodec_send_packet(ctx, pkt) == AVERROR(EAGAIN))
            drain();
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

// Milliseconds from Run to the end of the stream through the graph; the
// renderer's frame count comes back through the transform's frame counter.
double DecodeInGraph(const std::wstring& clip, int* frames, std::string* sinkName)
{
    Graph graph;
    if (FAILED(graph.Create()))
        return -1;
    ComPtr<IBaseFilter> source = LoadFilter(L"ovs.dll", CLSID_MorvaAviSource);
    ComPtr<IBaseFilter> transform = LoadFilter(L"ovavf.dll", ovavf::CLSID_VideoTransform);
    ComPtr<IFileSourceFilter> fs;
    if (!source || !transform || FAILED(source.As(&fs)) || FAILED(fs->Load(clip.c_str(), nullptr)))
        return -1;
    ComPtr<IBaseFilter> sink;
    if (SUCCEEDED(CoCreateInstance(kNullRenderer, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                   reinterpret_cast<void**>(sink.GetAddressOf())))) {
        *sinkName = "system null renderer";
    } else {
        sink.Attach(vaz::dshow::testkit::RecordingSink::Create());
        *sinkName = "recording sink";
    }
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
    ComPtr<ovavf::ITransformControl> control;
    transform->QueryInterface(ovavf::IID_ITransformControl, reinterpret_cast<void**>(control.GetAddressOf()));
    bench::Stopwatch clock;
    long code = 0;
    if (FAILED(graph.Run()) || FAILED(graph.WaitForCompletion(kWaitMs, &code)))
        return -1;
    const double ms = clock.Ms();
    *frames = control ? control->IsFeatureOn(ovavf::feature::kCurrentFrame) : 0;
    graph.Stop();
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    vaz::dshow::testkit::ComScope com;
    const std::wstring dir = ClipDir();
    const auto packets = Packets(dir + L"h264_720p.h264");
    if (packets.empty())
        return bench::CannotRun("no benchmark clip (build the ovavf_bench_clip target)");
    double bestDirect = 1e300, bestGraph = 1e300;
    int directFrames = 0, graphFrames = 0;
    std::string sinkName;
    std::vector<double> direct, inGraph;
    for (int i = 0; i < runs; ++i) {
        const double d = DecodeDirect(packets, &directFrames);
        const double g = DecodeInGraph(dir + L"h264_720p.avi", &graphFrames, &sinkName);
        if (d < 0 || g < 0)
            return bench::CannotRun("a decode failed");
        direct.push_back(d);
        inGraph.push_back(g);
        bestDirect = std::min(bestDirect, d);
        bestGraph = std::min(bestGraph, g);
    }
    const double fpsDirect = directFrames * 1000.0 / bestDirect;
    const double fpsGraph = graphFrames * 1000.0 / bestGraph;
    const double ratio = fpsGraph / fpsDirect;
    bench::Table t(bench::Format("H.264 1280x720, %d threads, best of %d runs", Cores(), runs));
    t.Row("libavcodec directly",
          bench::Format("%d frames, %.1f fps (%s)", directFrames, fpsDirect, bench::Spread(direct).c_str()));
    t.Row("transform in a graph", bench::Format("%d frames, %.1f fps (%s), into the %s", graphFrames, fpsGraph,
                                                bench::Spread(inGraph).c_str(), sinkName.c_str()));
    t.Row("throughput ratio", bench::Format("%.3f", ratio), bench::Format(">= %.1f", kGoal),
          bench::Verdict(ratio >= kGoal && graphFrames == directFrames));
    t.Print();
    return 0;
}
