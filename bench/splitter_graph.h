// A splitter filter in Wine's filter graph manager with one recording sink per
// output pin, for the splitter benchmarks (which do without the test framework).
#pragma once

#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"

#include <string>
#include <vector>

namespace bench {

// What SplitterGraph (and the benchmarks' runs) take to make a source filter of class S.
template <class S>
auto MakeSource()
{
    return [] {
        HRESULT hr = S_OK;
        return new S(nullptr, &hr);
    };
}

template <class F>
class SplitterGraph {
public:
    // Builds the filter once COM is up; Ready() tells whether all went well.
    template <class Make>
    explicit SplitterGraph(Make make)
    {
        filter_ = make();
        if (filter_)
            filter_->NonDelegatingAddRef();
        ok_ = filter_ && graph_.Create() == S_OK;
    }
    ~SplitterGraph()
    {
        graph_.Stop();
        for (vaz::dshow::testkit::RecordingSink* sink : sinks_)
            sink->Release();
        if (filter_)
            filter_->NonDelegatingRelease();
    }
    SplitterGraph(const SplitterGraph&) = delete;
    SplitterGraph& operator=(const SplitterGraph&) = delete;

    bool Ready() const { return ok_; }
    F* Filter() const { return filter_; }
    vaz::dshow::testkit::Graph& Graph() { return graph_; }
    const std::vector<vaz::dshow::testkit::RecordingSink*>& Sinks() const { return sinks_; }

    // Opens the file through the filter's IFileSourceFilter, adds it and one connected sink per pin.
    bool LoadAndConnect(const std::wstring& path)
    {
        IBaseFilter* base = static_cast<IBaseFilter*>(filter_);
        IFileSourceFilter* source = nullptr;
        if (!ok_ || FAILED(base->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&source))))
            return false;
        const HRESULT hr = source->Load(path.c_str(), nullptr);
        source->Release();
        if (FAILED(hr) || graph_.Add(base, L"splitter") != S_OK)
            return false;
        for (size_t i = 0; i < filter_->OutputPinCount(); ++i) {
            sinks_.push_back(vaz::dshow::testkit::RecordingSink::Create());
            const std::wstring name = L"sink " + std::to_wstring(i);
            if (graph_.Add(sinks_.back(), name.c_str()) != S_OK || graph_.ConnectDirect(base, sinks_.back()) != S_OK)
                return false;
        }
        return !sinks_.empty();
    }

    size_t SamplesDelivered() const
    {
        size_t total = 0;
        for (vaz::dshow::testkit::RecordingSink* sink : sinks_)
            total += sink->CountOf(vaz::dshow::testkit::SinkEvent::Kind::Sample);
        return total;
    }

private:
    vaz::dshow::testkit::ComScope com_;
    vaz::dshow::testkit::Graph graph_;
    F* filter_ = nullptr;
    std::vector<vaz::dshow::testkit::RecordingSink*> sinks_;
    bool ok_ = false;
};

}  // namespace bench
