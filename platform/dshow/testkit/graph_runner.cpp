/*
 * Drives the system filter graph manager with bounded waits. RunChain shows the whole path: it
 * creates a Graph, adds the filters, links neighbours through pins found by FindPin, runs, waits
 * on the graph's event queue and stops. Create has to succeed before the other Graph methods are
 * called, since they use its interfaces without a check.
 */
#include "platform/dshow/testkit/graph_runner.h"

namespace vaz::dshow::testkit {

// Null comes back both when no pin matches and when the pins cannot be enumerated. Skipped pins
// are released as their ComPtr leaves scope.
ComPtr<IPin> FindPin(IBaseFilter* filter, PIN_DIRECTION dir, bool unconnectedOnly)
{
    ComPtr<IEnumPins> pins;
    if (FAILED(filter->EnumPins(&pins)))
        return nullptr;
    // The bound ends the search after 256 pins even if the enumerator never reports its end.
    for (int guard = 0; guard < 256; guard++) {
        ComPtr<IPin> pin;
        if (pins->Next(1, &pin, nullptr) != S_OK)
            break;
        PIN_DIRECTION d;
        if (FAILED(pin->QueryDirection(&d)) || d != dir)
            continue;
        if (unconnectedOnly) {
            ComPtr<IPin> peer;
            if (SUCCEEDED(pin->ConnectedTo(&peer)))
                continue;
        }
        return pin;
    }
    return nullptr;
}

Graph::~Graph()
{
    if (m_control)
        m_control->Stop();
}

HRESULT Graph::Create()
{
    HRESULT hr = CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&m_graph));
    if (FAILED(hr))
        return hr;
    hr = m_graph.As(&m_control);
    if (SUCCEEDED(hr))
        hr = m_graph.As(&m_seeking);
    // No __uuidof for IMediaEventEx in the headers; ask by IID.
    if (SUCCEEDED(hr))
        hr = m_graph->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(m_events.ReleaseAndGetAddressOf()));
    return hr;
}

HRESULT Graph::Add(IBaseFilter* filter, const wchar_t* name)
{
    return m_graph->AddFilter(filter, name);
}

HRESULT Graph::ConnectDirect(IBaseFilter* from, IBaseFilter* to, const AM_MEDIA_TYPE* mt)
{
    ComPtr<IPin> out = FindPin(from, PINDIR_OUTPUT);
    ComPtr<IPin> in = FindPin(to, PINDIR_INPUT);
    if (!out || !in)
        return VFW_E_NOT_FOUND;
    return m_graph->ConnectDirect(out.Get(), in.Get(), mt);
}

HRESULT Graph::Connect(IBaseFilter* from, IBaseFilter* to)
{
    ComPtr<IPin> out = FindPin(from, PINDIR_OUTPUT);
    ComPtr<IPin> in = FindPin(to, PINDIR_INPUT);
    if (!out || !in)
        return VFW_E_NOT_FOUND;
    return m_graph->Connect(out.Get(), in.Get());
}

HRESULT Graph::Run()
{
    return m_control->Run();
}
HRESULT Graph::Pause()
{
    return m_control->Pause();
}
HRESULT Graph::Stop()
{
    return m_control->Stop();
}

HRESULT Graph::WaitState(OAFilterState* state, DWORD timeoutMs)
{
    OAFilterState s = State_Stopped;
    // A time-out yields VFW_S_STATE_INTERMEDIATE, which is a success code, so SUCCEEDED alone does
    // not prove that the transition is over.
    HRESULT hr = m_control->GetState(static_cast<LONG>(timeoutMs), &s);
    if (state)
        *state = s;
    return hr;
}

HRESULT Graph::WaitForCompletion(DWORD timeoutMs, long* code)
{
    DWORD start = GetTickCount();
    HANDLE event = nullptr;
    HRESULT hr = m_events->GetEventHandle(reinterpret_cast<OAEVENT*>(&event));
    if (FAILED(hr))
        return hr;
    for (;;) {
        long ev = 0;
        LONG_PTR p1 = 0, p2 = 0;
        while (m_events->GetEvent(&ev, &p1, &p2, 0) == S_OK) {
            // Frees what the event carries, such as the string of EC_ERRORABORTEX. The error code
            // in p1 is a plain number and stays usable below.
            m_events->FreeEventParams(ev, p1, p2);
            if (ev == EC_COMPLETE || ev == EC_ERRORABORT || ev == EC_USERABORT || ev == EC_ERRORABORTEX) {
                if (code)
                    *code = ev;
                return ev == EC_COMPLETE ? S_OK : static_cast<HRESULT>(p1);
            }
        }
        DWORD spent = GetTickCount() - start;
        if (spent >= timeoutMs)
            return E_ABORT;
        // Sleeps just for what is left of the budget: with 5000 ms allowed and 1200 spent, at most
        // 3800. The handle belongs to the graph and is not closed here.
        WaitForSingleObject(event, timeoutMs - spent);
    }
}

HRESULT Graph::RunToCompletion(DWORD timeoutMs, long* code)
{
    HRESULT hr = Run();
    if (FAILED(hr))
        return hr;
    hr = WaitForCompletion(timeoutMs, code);
    // The graph is stopped after a time-out or abort as well, and the result of the wait is the
    // one returned.
    Stop();
    return hr;
}

std::vector<SinkEvent> RunReport::Samples() const
{
    std::vector<SinkEvent> out;
    for (const SinkEvent& e : events) {
        if (e.kind == SinkEvent::Kind::Sample)
            out.push_back(e);
    }
    return out;
}

RunReport RunChain(std::initializer_list<IBaseFilter*> chain, RecordingSink* sink, DWORD timeoutMs)
{
    RunReport report;
    Graph graph;
    report.connect = graph.Create();
    std::vector<IBaseFilter*> filters(chain);
    filters.push_back(sink);
    for (size_t i = 0; i < filters.size() && SUCCEEDED(report.connect); i++) {
        wchar_t name[16];
        swprintf(name, 16, L"Filter %u", static_cast<unsigned>(i));
        report.connect = graph.Add(filters[i], name);
    }
    // Two filters plus the sink make three entries and two links. The first failure ends the loop
    // and stays in report.connect, while report.run keeps its E_FAIL.
    for (size_t i = 0; i + 1 < filters.size() && SUCCEEDED(report.connect); i++)
        report.connect = graph.ConnectDirect(filters[i], filters[i + 1]);
    if (SUCCEEDED(report.connect))
        report.run = graph.RunToCompletion(timeoutMs, &report.code);
    report.events = sink->Events();
    return report;
}

}  // namespace vaz::dshow::testkit
