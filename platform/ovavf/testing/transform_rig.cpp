/*
 * Builds playback graphs for the transform tests, runs them, and supplies the native pictures and
 * the comparison to judge their output by. BuildAvi is a shorthand for BuildOvs; BuildOvs and
 * BuildSystem differ in where the source comes from, and both end in Finish, which joins the
 * transform to the recording sink. Run then plays the finished graph. Finish reads configure and
 * outputMajor, so both must be set before a Build call.
 */
#include "platform/ovavf/testing/transform_rig.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "platform/dshow/testkit/fixtures.h"

namespace ovavf::testing {

// Asks the DLL's own DllGetClassObject for the factory, so the filter need not be registered. Null
// comes back when the DLL, its export, the factory or the filter itself cannot be had. The module
// is not freed here, because the filter's code has to stay loaded while the filter lives.
ComPtr<IBaseFilter> LoadFilter(const wchar_t* dll, REFCLSID clsid)
{
    HMODULE m = LoadLibraryW(dll);
    if (!m)
        return nullptr;
    using GetClassObject = HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**);
    auto get = reinterpret_cast<GetClassObject>(GetProcAddress(m, "DllGetClassObject"));
    ComPtr<IClassFactory> factory;
    if (!get || FAILED(get(clsid, IID_IClassFactory, reinterpret_cast<void**>(factory.GetAddressOf()))))
        return nullptr;
    ComPtr<IBaseFilter> filter;
    factory->CreateInstance(nullptr, IID_IBaseFilter, reinterpret_cast<void**>(filter.GetAddressOf()));
    return filter;
}

std::wstring Clip(const wchar_t* name)
{
    return vaz::dshow::testkit::FixturePath((std::wstring(L"ovavf\\") + name).c_str());
}

// The reference lies beside the clip under the same name: "a.avi" is compared with "a.yuv". A file
// that cannot be opened gives an empty vector, so callers should check the size before indexing
// frames.
std::vector<BYTE> NativeFrames(const wchar_t* clip)
{
    std::wstring name = clip;
    name = name.substr(0, name.find_last_of(L'.')) + L".yuv";
    std::ifstream f(Clip(name.c_str()).c_str(), std::ios::binary);
    return std::vector<BYTE>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Both pictures must be tightly packed, w * h * 3 / 2 bytes each. For 4x2 that is 8 luma bytes and
// 2 for each chroma plane, and the sum is divided by 12.
double MeanDifferenceYv12(const BYTE* i420, const BYTE* yv12, int w, int h)
{
    const size_t luma = size_t(w) * h, chroma = luma / 4;
    double sum = 0;
    for (size_t i = 0; i < luma; ++i)
        sum += std::abs(int(i420[i]) - int(yv12[i]));
    // I420 is Y U V; YV12 is Y V U.
    for (size_t i = 0; i < chroma; ++i) {
        sum += std::abs(int(i420[luma + i]) - int(yv12[luma + chroma + i]));
        sum += std::abs(int(i420[luma + chroma + i]) - int(yv12[luma + i]));
    }
    return sum / double(luma + 2 * chroma);
}

HRESULT TransformRun::Finish(IBaseFilter* upstream, const GUID& outputSubtype)
{
    // A transform that LoadFilter could not create is caught here for both kinds of graph.
    if (!transform)
        return E_NOINTERFACE;
    // Runs before any pin is connected, so features that change the output size or format already
    // count when types are agreed.
    if (configure)
        configure(transform.Get());
    sink.Attach(RecordingSink::Create());
    sink->SetKeepBytes(true);
    // The subtype and major type are captured by value, as the acceptor outlives this call and its
    // reference parameter.
    sink->SetAcceptor([outputSubtype, major = outputMajor](const CMediaType& mt) {
        return mt.majortype == major && mt.subtype == outputSubtype ? S_OK : S_FALSE;
    });
    graph.Add(transform.Get(), L"Transform");
    graph.Add(sink.Get(), L"Sink");
    // The input side goes first: the video transform offers no output types until its input is
    // connected.
    HRESULT hr = graph.ConnectDirect(upstream, transform.Get());
    if (FAILED(hr))
        return hr;
    hr = graph.ConnectDirect(transform.Get(), sink.Get());
    if (FAILED(hr))
        return hr;
    // As fast as the decoder goes: no clock.
    ComPtr<IMediaFilter> mf;
    graph.Builder()->QueryInterface(IID_IMediaFilter, reinterpret_cast<void**>(mf.GetAddressOf()));
    if (mf)
        mf->SetSyncSource(nullptr);
    return S_OK;
}

HRESULT TransformRun::BuildAvi(const wchar_t* clip, REFCLSID filter, const GUID& outputSubtype)
{
    // The AVI source of ovs.dll, named by its registered class id: this layer sits below the splitters.
    return BuildOvs(L"{8AD12378-ACED-41C3-A6C8-C1A48BEE7B3F}", clip, filter, outputSubtype);
}

HRESULT TransformRun::BuildOvs(const wchar_t* sourceClsid, const wchar_t* clip, REFCLSID filter,
                               const GUID& outputSubtype)
{
    HRESULT hr = graph.Create();
    if (FAILED(hr))
        return hr;
    CLSID sourceId = {};
    CLSIDFromString(sourceClsid, &sourceId);
    source = LoadFilter(L"ovs.dll", sourceId);
    transform = LoadFilter(L"ovavf.dll", filter);
    const std::wstring path = Clip(clip);
    if (!source || path.empty())
        return E_FAIL;
    auto fs = Query<IFileSourceFilter>(source.Get(), IID_IFileSourceFilter);
    // When the interface is missing, hr still holds the success of graph.Create, so E_NOINTERFACE
    // is returned instead; a failed Load returns its own code.
    if (!fs || FAILED(hr = fs->Load(path.c_str(), nullptr)))
        return FAILED(hr) ? hr : E_NOINTERFACE;
    graph.Add(source.Get(), L"Source");
    return Finish(source.Get(), outputSubtype);
}

HRESULT TransformRun::BuildSystem(const wchar_t* clip, REFCLSID parserClsid, REFCLSID filter, const GUID& outputSubtype)
{
    HRESULT hr = graph.Create();
    if (FAILED(hr))
        return hr;
    const std::wstring path = Clip(clip);
    if (path.empty())
        return E_FAIL;
    hr = CoCreateInstance(CLSID_AsyncReader, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                          reinterpret_cast<void**>(source.GetAddressOf()));
    if (FAILED(hr))
        return hr;
    hr = CoCreateInstance(parserClsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                          reinterpret_cast<void**>(parser.GetAddressOf()));
    if (FAILED(hr))
        return hr;
    auto fs = Query<IFileSourceFilter>(source.Get(), IID_IFileSourceFilter);
    if (FAILED(hr = fs->Load(path.c_str(), nullptr)))
        return hr;
    graph.Add(source.Get(), L"File");
    graph.Add(parser.Get(), L"Parser");
    // The parser is joined to the file source here and then takes the source's place as the
    // upstream filter in Finish.
    if (FAILED(hr = graph.ConnectDirect(source.Get(), parser.Get())))
        return hr;
    transform = LoadFilter(L"ovavf.dll", filter);
    return Finish(parser.Get(), outputSubtype);
}

HRESULT TransformRun::Run(DWORD timeoutMs)
{
    return graph.RunToCompletion(timeoutMs, &code);
}

}  // namespace ovavf::testing
