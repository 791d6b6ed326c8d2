// Graphs for the transform tests: a source (our AVI source from ovs.dll, or the
// system file source and parser), a filter of ovavf.dll loaded by file name the
// way the player loads it, and a recording sink that keeps the frames.
#pragma once

#include <windows.h>
#include <dshow.h>
#include <wrl/client.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/dshow/testkit/graph_runner.h"
#include "platform/dshow/testkit/sink_filter.h"

namespace ovavf::testing {

using Microsoft::WRL::ComPtr;
using vaz::dshow::testkit::RecordingSink;
using vaz::dshow::testkit::SinkEvent;

// A filter from a DLL beside the test program, created through its class factory.
ComPtr<IBaseFilter> LoadFilter(const wchar_t* dll, REFCLSID clsid);
// Full path of a clip made by make_fixtures.sh; empty when missing.
std::wstring Clip(const wchar_t* name);
// The native decode of a clip: frames of width x height in I420.
std::vector<BYTE> NativeFrames(const wchar_t* clip);

// Plane-wise comparison of an I420 picture with a YV12 one; mean absolute difference.
double MeanDifferenceYv12(const BYTE* i420, const BYTE* yv12, int width, int height);

struct TransformRun {
    vaz::dshow::testkit::ComScope com;
    vaz::dshow::testkit::Graph graph;
    ComPtr<IBaseFilter> source;
    ComPtr<IBaseFilter> parser;  // system parser between file source and transform, or none
    ComPtr<IBaseFilter> transform;
    ComPtr<RecordingSink> sink;
    long code = 0;

    // Our AVI source -> filter -> sink accepting only the given output subtype.
    HRESULT BuildAvi(const wchar_t* clip, REFCLSID filter, const GUID& outputSubtype);
    // The same with another source of ovs.dll, named by its class-id text.
    HRESULT BuildOvs(const wchar_t* sourceClsid, const wchar_t* clip, REFCLSID filter, const GUID& outputSubtype);
    // System file source -> system parser -> filter -> sink.
    HRESULT BuildSystem(const wchar_t* clip, REFCLSID parserClsid, REFCLSID filter, const GUID& outputSubtype);
    // Before Build*: called with the transform between creation and connection.
    std::function<void(IBaseFilter*)> configure;
    // Major type the sink takes (audio transforms: MEDIATYPE_Audio).
    GUID outputMajor = MEDIATYPE_Video;
    HRESULT Run(DWORD timeoutMs = 30000);
    std::vector<SinkEvent> Frames() const { return sink->Samples(); }

private:
    HRESULT Finish(IBaseFilter* upstream, const GUID& outputSubtype);
};

template <class I>
ComPtr<I> Query(IUnknown* p, REFIID iid)
{
    ComPtr<I> r;
    p->QueryInterface(iid, reinterpret_cast<void**>(r.GetAddressOf()));
    return r;
}

}  // namespace ovavf::testing
