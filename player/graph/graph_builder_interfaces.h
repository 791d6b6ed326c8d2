// The interfaces of the player's own graph builder: the graph interface every
// part of the player is handed, and the paths that could not be rendered.
#pragma once

#include "platform/dshow/mtype.h"

#include <windows.h>
#include <strmif.h>

#include <string>
#include <vector>

MIDL_INTERFACE("165BE9D6-0929-4363-9BA3-580D735AA0F6")
IGraphBuilder2 : public IFilterGraph2
{
public:
    // S_OK when the pin has that direction, else S_FALSE.
    virtual HRESULT STDMETHODCALLTYPE TestPinDirection(IPin * pin, PIN_DIRECTION direction) = 0;
    virtual HRESULT STDMETHODCALLTYPE TestPinConnected(IPin * pin) = 0;
    // Intelligent connection to the first free input of the filter that works.
    virtual HRESULT STDMETHODCALLTYPE ConnectToFilter(IPin * output, IBaseFilter * filter) = 0;
    // Renders every free output (or connects to the given input) through Connect.
    virtual HRESULT STDMETHODCALLTYPE ConnectFilterOutputs(IBaseFilter * filter, IPin * input) = 0;
    virtual HRESULT STDMETHODCALLTYPE ConnectToFilterDirect(IPin * output, IBaseFilter * filter,
                                                            const AM_MEDIA_TYPE* mt) = 0;
    // Takes a filter or a pin and removes every filter below it.
    virtual HRESULT STDMETHODCALLTYPE RemoveDownstream(IUnknown * filterOrPin) = 0;
    virtual HRESULT STDMETHODCALLTYPE FindCollectedInterface(REFIID iid, void** object, BOOL remove) = 0;
    virtual HRESULT STDMETHODCALLTYPE RegisterInRot() = 0;
    virtual HRESULT STDMETHODCALLTYPE RevokeFromRot() = 0;
};
__CRT_UUID_DECL(IGraphBuilder2, 0x165BE9D6, 0x0929, 0x4363, 0x9B, 0xA3, 0x58, 0x0D, 0x73, 0x5A, 0xA0, 0xF6)

MIDL_INTERFACE("43CDA93D-6A4E-4A07-BD3E-49D161073EE7")
IGraphBuilderDeadEnd : public IUnknown
{
public:
    virtual size_t STDMETHODCALLTYPE GetDeadEndCount() = 0;
    // Each step of the path as "filter::pin", and the types the last pin offered.
    virtual HRESULT STDMETHODCALLTYPE GetDeadEndAt(int index, std::vector<std::wstring>* path,
                                                   std::vector<CMediaType>* types) = 0;
};
__CRT_UUID_DECL(IGraphBuilderDeadEnd, 0x43CDA93D, 0x6A4E, 0x4A07, 0xBD, 0x3E, 0x49, 0xD1, 0x61, 0x07, 0x3E, 0xE7)
