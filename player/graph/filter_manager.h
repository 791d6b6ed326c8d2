// The player's graph builder: the builder's hooks filled with the user's
// filter configuration (configured, preferred, hidden and preloaded filters),
// the built-in decoder policy and the audio renderer the options choose.
#pragma once

#include "player/graph/fg_manager.h"

class FilterManager : public CFGManager {
public:
    FilterManager();

    HRESULT OnBeforeConnect(IPin* output, IPin* input) override;
    bool IsFilterDisabled(const std::wstring& displayName) override;
    HRESULT AddPreferredFilters(CFGFilterList& candidates, const std::vector<GUID>& pinTypes) override;
    HRESULT AddPreloadedFilters() override;
    HRESULT AddAudioRenderer();

    // Building calls take the graph state lock before the builder's own, so
    // the hooks can read the director and the store in the same lock order as
    // the window thread does.
    STDMETHODIMP Connect(IPin* output, IPin* input) override;
    STDMETHODIMP Render(IPin* output) override;
    STDMETHODIMP RenderFile(LPCWSTR path, LPCWSTR playList) override;
    STDMETHODIMP RenderEx(IPin* output, DWORD flags, DWORD* context) override;
    STDMETHODIMP ConnectToFilter(IPin* output, IBaseFilter* filter) override;
    STDMETHODIMP ConnectFilterOutputs(IBaseFilter* filter, IPin* input) override;
};

// Creates the configured filter of a Type 0 (moniker) or Type 1 (library
// file) entry and adds it to the graph under the entry's name.
HRESULT AddConfiguredFilter(IFilterGraph* graph, const struct FilterOverride& entry, IBaseFilter** added = nullptr);
