// A splitter filter in Wine's filter graph manager with one recording sink per
// output pin; shared by the container tests.
#pragma once

#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

template <class F>
struct SplitterRig {
    // The filter is made after COM is up, hence the factory.
    explicit SplitterRig(const std::function<F*()>& make)
    {
        filter = make();
        filter->NonDelegatingAddRef();
        EXPECT_EQ(graph.Create(), S_OK);
    }
    ~SplitterRig()
    {
        graph.Stop();
        for (vaz::dshow::testkit::RecordingSink* s : sinks)
            s->Release();
        filter->NonDelegatingRelease();
    }
    SplitterRig(const SplitterRig&) = delete;
    SplitterRig& operator=(const SplitterRig&) = delete;

    IBaseFilter* Filter() { return static_cast<IBaseFilter*>(filter); }
    template <class I>
    I* Query(REFIID iid)
    {
        I* p = nullptr;
        Filter()->QueryInterface(iid, reinterpret_cast<void**>(&p));
        return p;
    }
    HRESULT Load(const std::wstring& path)
    {
        IFileSourceFilter* fs = Query<IFileSourceFilter>(IID_IFileSourceFilter);
        if (!fs)
            return E_NOINTERFACE;
        HRESULT hr = fs->Load(path.c_str(), nullptr);
        fs->Release();
        return hr;
    }
    // Adds the filter and one sink per output pin, connected.
    void Connect(const wchar_t* filterName)
    {
        ASSERT_EQ(graph.Add(Filter(), filterName), S_OK);
        for (size_t i = 0; i < filter->OutputPinCount(); i++) {
            auto* sink = vaz::dshow::testkit::RecordingSink::Create();
            sinks.push_back(sink);
            std::wstring name = L"sink " + std::to_wstring(i);
            ASSERT_EQ(graph.Add(sink, name.c_str()), S_OK);
            ASSERT_EQ(graph.ConnectDirect(Filter(), sink), S_OK);
        }
    }

    vaz::dshow::testkit::ComScope com;
    vaz::dshow::testkit::Graph graph;
    F* filter = nullptr;
    std::vector<vaz::dshow::testkit::RecordingSink*> sinks;
};

// The samples of one sink after its last new segment, and that segment.
inline std::vector<vaz::dshow::testkit::SinkEvent>
SamplesAfterLastSegment(vaz::dshow::testkit::RecordingSink* sink, vaz::dshow::testkit::SinkEvent* segment = nullptr)
{
    using Kind = vaz::dshow::testkit::SinkEvent::Kind;
    std::vector<vaz::dshow::testkit::SinkEvent> out;
    for (const auto& e : sink->Events()) {
        if (e.kind == Kind::NewSegment) {
            out.clear();
            if (segment)
                *segment = e;
        } else if (e.kind == Kind::Sample) {
            out.push_back(e);
        }
    }
    return out;
}

}  // namespace testing_support
