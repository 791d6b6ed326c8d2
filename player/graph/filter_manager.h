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
};

// Creates the configured filter of a Type 0 (moniker) or Type 1 (library
// file) entry and adds it to the graph under the entry's name.
HRESULT AddConfiguredFilter(IFilterGraph* graph, const struct FilterOverride& entry, IBaseFilter** added = nullptr);
