// Builds and runs graphs under the system filter graph manager, with bounded waits.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/dshow/testkit/sink_filter.h"

namespace vaz::dshow::testkit {

using Microsoft::WRL::ComPtr;

// First pin of the given direction (optionally only an unconnected one).
ComPtr<IPin> FindPin(IBaseFilter* filter, PIN_DIRECTION dir, bool unconnectedOnly = true);

class Graph {
public:
    Graph() = default;
    ~Graph();
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    // Creates CLSID_FilterGraph and asks for its control, seeking and event interfaces.
    HRESULT Create();
    HRESULT Add(IBaseFilter* filter, const wchar_t* name);
    // Connects the first free output of `from` to the first free input of `to` directly.
    HRESULT ConnectDirect(IBaseFilter* from, IBaseFilter* to, const AM_MEDIA_TYPE* mt = nullptr);
    // The same through the graph's intelligent connect.
    HRESULT Connect(IBaseFilter* from, IBaseFilter* to);

    HRESULT Run();
    HRESULT Pause();
    HRESULT Stop();
    // Waits for the state change to complete (bounded).
    HRESULT WaitState(OAFilterState* state, DWORD timeoutMs);
    // Waits for EC_COMPLETE (or an abort); E_ABORT on time-out. *code gets the event code.
    HRESULT WaitForCompletion(DWORD timeoutMs, long* code);
    // Run, wait for completion, stop: the result of the wait.
    HRESULT RunToCompletion(DWORD timeoutMs, long* code = nullptr);

    IGraphBuilder* Builder() const { return m_graph.Get(); }
    IMediaControl* Control() const { return m_control.Get(); }
    IMediaSeeking* Seeking() const { return m_seeking.Get(); }
    IMediaEventEx* Events() const { return m_events.Get(); }

private:
    ComPtr<IGraphBuilder> m_graph;
    ComPtr<IMediaControl> m_control;
    ComPtr<IMediaSeeking> m_seeking;
    ComPtr<IMediaEventEx> m_events;
};

// What one run of a chain gave: the connection result, the run result, the final event
// and everything the sink saw.
struct RunReport {
    HRESULT connect = E_FAIL;
    HRESULT run = E_FAIL;
    long code = 0;
    std::vector<SinkEvent> events;
    std::vector<SinkEvent> Samples() const;
};

// Puts chain... and sink in a new graph, connects each filter's first free output to the next
// one's first free input (directly), runs to completion within timeoutMs and stops.
RunReport RunChain(std::initializer_list<IBaseFilter*> chain, RecordingSink* sink, DWORD timeoutMs);

// Keeps COM initialised for the scope of a test.
class ComScope {
public:
    explicit ComScope(DWORD model = COINIT_MULTITHREADED) : m_hr(CoInitializeEx(nullptr, model)) {}
    ~ComScope()
    {
        if (SUCCEEDED(m_hr))
            CoUninitialize();
    }
    HRESULT Result() const { return m_hr; }

private:
    HRESULT m_hr;
};

}  // namespace vaz::dshow::testkit
