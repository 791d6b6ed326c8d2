// The decoder in a graph between a sample feeder and the DXVA test renderer.
#pragma once

#include <gtest/gtest.h>

#include "platform/dshow/testkit/graph_runner.h"
#include "player/filters/video/dxva_decoder_filter.h"
#include "player/filters/video/testing/recording_dxva.h"

namespace vaz::video::testing {

using vaz::dshow::testkit::ComScope;
using vaz::dshow::testkit::Graph;

struct FilterRef {
    CDXVADecoderFilter* f = nullptr;
    FilterRef()
    {
        HRESULT hr = S_OK;
        f = new CDXVADecoderFilter(nullptr, &hr);
        f->NonDelegatingAddRef();
        EXPECT_EQ(hr, S_OK);
    }
    ~FilterRef() { f->NonDelegatingRelease(); }
    CDXVADecoderFilter* operator->() const { return f; }
};

// Feeder -> decoder -> renderer.
struct DxvaGraph {
    ComScope com;
    Graph graph;
    FilterRef decoder;
    SampleFeeder* feeder = nullptr;
    RecordingDxva2* dxva = nullptr;
    DxvaRenderer* renderer = nullptr;
    HRESULT connectIn = E_FAIL, connectOut = E_FAIL;

    DxvaGraph(const CMediaType& mt, const RecordingDxva2::Options& options)
    {
        EXPECT_EQ(graph.Create(), S_OK);
        feeder = SampleFeeder::Create(mt, 1 << 20);
        dxva = RecordingDxva2::Create(options);
        renderer = DxvaRenderer::Create(dxva);
        graph.Add(feeder, L"feeder");
        graph.Add(decoder.f, L"MORVA Video Filter (DXVA)");
        graph.Add(renderer, L"renderer");
        connectIn = graph.ConnectDirect(feeder, decoder.f, &mt);
        connectOut = graph.ConnectDirect(decoder.f, renderer);
    }
    ~DxvaGraph()
    {
        graph.Stop();
        graph.Builder()->RemoveFilter(renderer);
        graph.Builder()->RemoveFilter(decoder.f);
        graph.Builder()->RemoveFilter(feeder);
        renderer->Release();
        feeder->Release();
        dxva->Release();
    }
};

inline DDPIXELFORMAT FourccFormat(DWORD fourcc)
{
    DDPIXELFORMAT f = {};
    f.dwSize = sizeof(f);
    f.dwFlags = DDPF_FOURCC;
    f.dwFourCC = fourcc;
    return f;
}

// Feeder -> decoder -> DXVA 1 renderer over a recording accelerator with these formats.
struct Dxva1Graph {
    ComScope com;
    Graph graph;
    FilterRef decoder;
    SampleFeeder* feeder = nullptr;
    RecordingAccelerator* accel = nullptr;
    Dxva1Renderer* renderer = nullptr;
    HRESULT connectIn = E_FAIL, connectOut = E_FAIL;

    Dxva1Graph(const CMediaType& mt, std::vector<DDPIXELFORMAT> formats)
    {
        EXPECT_EQ(graph.Create(), S_OK);
        feeder = SampleFeeder::Create(mt, 1 << 20);
        accel = new RecordingAccelerator(std::move(formats));
        renderer = Dxva1Renderer::Create(accel);
        graph.Add(feeder, L"feeder");
        graph.Add(decoder.f, L"MORVA Video Filter (DXVA)");
        graph.Add(renderer, L"renderer");
        connectIn = graph.ConnectDirect(feeder, decoder.f, &mt);
        connectOut = graph.ConnectDirect(decoder.f, renderer);
    }
    ~Dxva1Graph()
    {
        graph.Stop();
        graph.Builder()->RemoveFilter(renderer);
        graph.Builder()->RemoveFilter(decoder.f);
        graph.Builder()->RemoveFilter(feeder);
        renderer->Release();
        feeder->Release();
        accel->Release();
    }
};

}  // namespace vaz::video::testing
