// The decoder in a graph between a sample feeder and the DXVA test renderer.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "platform/dshow/testkit/graph_runner.h"
#include "player/filters/video/dxva_decoder_filter.h"
#include "player/filters/video/testing/recording_dxva.h"

namespace vaz::video::testing {

using vaz::dshow::testkit::ComScope;
using vaz::dshow::testkit::Graph;

// Owns one reference to a decoder filter. A base-class filter starts with a count of zero, so the
// NonDelegatingAddRef here makes the reference that the destructor gives back.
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

// Feeder -> decoder -> renderer, taken apart again at the end; the
// renderer's recording object is released last.
struct DecoderChain {
    // Declared first, so it is destroyed after the graph and the decoder, which still need COM
    // while they go away.
    ComScope com;
    Graph graph;
    FilterRef decoder;
    SampleFeeder* feeder = nullptr;
    // Kept as results instead of being checked here, so a test can also expect a connection to
    // fail.
    HRESULT connectIn = E_FAIL, connectOut = E_FAIL;

    // Needs Connect to have run, since the sink and the release function are used without a test.
    // Streaming stops before the filters leave the graph, and the references from Create are given
    // back after that.
    ~DecoderChain()
    {
        graph.Stop();
        graph.Builder()->RemoveFilter(m_sink);
        graph.Builder()->RemoveFilter(decoder.f);
        graph.Builder()->RemoveFilter(feeder);
        m_sink->Release();
        feeder->Release();
        m_releaseRecorder();
    }

protected:
    // Takes over the caller's reference to sink; the destructor releases it.
    void Connect(const CMediaType& mt, IBaseFilter* sink, std::function<void()> releaseRecorder)
    {
        m_sink = sink;
        m_releaseRecorder = std::move(releaseRecorder);
        EXPECT_EQ(graph.Create(), S_OK);
        // The feeder's buffers hold 1 MiB, and Feed refuses a larger sample.
        feeder = SampleFeeder::Create(mt, 1 << 20);
        graph.Add(feeder, L"feeder");
        graph.Add(decoder.f, L"MORVA Video Filter (DXVA)");
        graph.Add(sink, L"renderer");
        connectIn = graph.ConnectDirect(feeder, decoder.f, &mt);
        // No media type is given, so the two pins settle on one between themselves.
        connectOut = graph.ConnectDirect(decoder.f, sink);
    }

private:
    IBaseFilter* m_sink = nullptr;
    std::function<void()> m_releaseRecorder;
};

struct DxvaGraph : DecoderChain {
    RecordingDxva2* dxva = nullptr;
    DxvaRenderer* renderer = nullptr;

    DxvaGraph(const CMediaType& mt, const RecordingDxva2::Options& options)
    {
        dxva = RecordingDxva2::Create(options);
        renderer = DxvaRenderer::Create(dxva);
        // The lambda holds its own copy of the pointer because it runs in the base destructor,
        // when the members of DxvaGraph are already gone.
        Connect(mt, renderer, [d = dxva] { d->Release(); });
    }
};

inline DDPIXELFORMAT FourccFormat(DWORD fourcc)
{
    DDPIXELFORMAT f = {};
    f.dwSize = sizeof(f);
    // With this flag the format is named by its FourCC; the remaining fields stay zero.
    f.dwFlags = DDPF_FOURCC;
    f.dwFourCC = fourcc;
    return f;
}

// Feeder -> decoder -> DXVA 1 renderer over a recording accelerator with these formats.
struct Dxva1Graph : DecoderChain {
    RecordingAccelerator* accel = nullptr;
    Dxva1Renderer* renderer = nullptr;

    Dxva1Graph(const CMediaType& mt, std::vector<DDPIXELFORMAT> formats)
    {
        accel = new RecordingAccelerator(std::move(formats));
        renderer = Dxva1Renderer::Create(accel);
        Connect(mt, renderer, [a = accel] { a->Release(); });
    }
};

}  // namespace vaz::video::testing
