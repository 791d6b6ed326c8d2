// The builders of last resort: the probing chain for files of no known kind,
// the plain file and URL sources.
#include "player/graph/filter_builder.h"

#include "framework/dshow/filter_create.h"
#include "framework/system/folders.h"
#include "player/filters/disc/cdda_reader.h"
#include "player/filters/disc/cdxa_reader.h"
#include "player/filters/disc/vts_reader.h"
#include "player/graph/filter_builder_entries.h"
#include "player/graph/filter_director.h"
#include "framework/dshow/ovs_class_ids.h"

#include <uuids.h>

namespace OvMMPlayer::Util {

const CLSID CLSID_OutsideUrlSplitter = {0x55DA30FC, 0xF16B, 0x49FC, {0xBA, 0xA5, 0xAE, 0x59, 0xFC, 0x65, 0xF8, 0x2D}};

namespace {

template <class Reader>
CComPtr<IBaseFilter> NewDiscReader()
{
    HRESULT hr = S_OK;
    CComPtr<IBaseFilter> filter;
    auto* reader = new (std::nothrow) Reader(nullptr, &hr);
    if (!reader)
        return filter;
    reader->NonDelegatingAddRef();
    if (SUCCEEDED(hr))
        reader->NonDelegatingQueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter));
    reader->NonDelegatingRelease();
    return filter;
}

}  // namespace

HRESULT FileSrcFilterBuilder::Build(IGraphBuilder* graph)
{
    const std::wstring bass = GetProgramFilePath(kOwnFilterLibrary);
    bool loads = false;
    {
        CComPtr<IBaseFilter> probe;
        if (SUCCEEDED(CreateFilterFromLibraries(CLSID_MorvaBassSource, &probe, bass.c_str())) && probe)
            loads = SUCCEEDED(LoadPath(probe, Path()));
    }
    if (loads) {
        CComPtr<IBaseFilter> fresh;
        HRESULT hr = CreateFilterFromLibraries(CLSID_MorvaBassSource, &fresh, bass.c_str());
        if (SUCCEEDED(hr))
            hr = AddAsSource(graph, fresh, L"MORVA Bass Source");
        if (SUCCEEDED(hr))
            return hr;
    }
    CComPtr<IBaseFilter> reader;
    if (FAILED(CreateFilterByClsid(CLSID_AsyncReader, &reader)) || !reader)
        return E_FAIL;
    HRESULT hr = AddAsSource(graph, reader, L"File Source(Async)");
    return SUCCEEDED(hr) ? hr : E_FAIL;
}

HRESULT FileSrcURLFilterBuilder::Build(IGraphBuilder* graph)
{
    bool loads = false;
    {
        CComPtr<IBaseFilter> probe;
        if (SUCCEEDED(CreateFilterByClsid(CLSID_OutsideUrlSplitter, &probe)) && probe)
            loads = SUCCEEDED(LoadPath(probe, Path()));
    }
    if (loads) {
        CComPtr<IBaseFilter> fresh;
        HRESULT hr = CreateFilterByClsid(CLSID_OutsideUrlSplitter, &fresh);
        if (SUCCEEDED(hr))
            hr = AddAsSource(graph, fresh, kOutsideUrlSplitterName);
        if (SUCCEEDED(hr))
            return hr;
    }
    CComPtr<IBaseFilter> reader;
    HRESULT hr = CreateFilterByClsid(CLSID_URLReader, &reader);
    if (FAILED(hr))
        return hr;
    return AddAsSource(graph, reader, L"File Source (URL) Filter");
}

HRESULT ExtraFilterBuilder::AddAndLoad(IGraphBuilder* graph, IBaseFilter* filter, const wchar_t* name)
{
    if (!filter)
        return E_POINTER;
    HRESULT hr = graph->AddFilter(filter, name);
    if (FAILED(hr))
        return hr;
    hr = LoadPath(filter, Path());
    if (FAILED(hr))
        graph->RemoveFilter(filter);
    return hr;
}

HRESULT ExtraFilterBuilder::Build(IGraphBuilder* graph)
{
    CComPtr<IBaseFilter> mp4;
    CreateFilterByClsid(CLSID_MorvaMp4Source, &mp4);
    const std::pair<CComPtr<IBaseFilter>, const wchar_t*> readers[] = {
        {mp4, L"MORVA MP4 Source"},
        {NewDiscReader<CCDXAReader>(), L"CDXA Reader"},
        {NewDiscReader<CVTSReader>(), L"VTS Reader"},
        {NewDiscReader<CCDDAReader>(), L"CDDA Reader"},
    };
    HRESULT hr = E_FAIL;
    for (const auto& [filter, name] : readers) {
        if (!filter)
            continue;
        hr = AddAndLoad(graph, filter, name);
        if (SUCCEEDED(hr)) {
            director_->SetSourceLoaded(true);
            director_->SetSourceFilter(filter);
            return hr;
        }
    }
    // Last, the path as a disc folder.
    CComPtr<IBaseFilter> navigator;
    hr = CreateFilterByClsid(CLSID_DVDNavigator, &navigator);
    if (FAILED(hr))
        return hr;
    hr = graph->AddFilter(navigator, L"DVD Navigator");
    if (FAILED(hr))
        return hr;
    CComQIPtr<IDvdControl2, &IID_IDvdControl2> control(navigator);
    hr = control ? control->SetDVDDirectory(Path().c_str()) : E_NOINTERFACE;
    if (SUCCEEDED(hr)) {
        director_->SetSourceFilter(navigator);
        return S_OK;
    }
    graph->RemoveFilter(navigator);
    return hr;
}

}  // namespace OvMMPlayer::Util
