// Snapshot of the playing graph's filters for the context menu, without
// the player's audio switcher. One per process through Singleton; used on
// the interface thread only.
#pragma once

#include "framework/dshow/audio_switcher_iid.h"
#include "platform/atl/atlbase.h"
#include "platform/mfc/afxstr.h"

#include <strmif.h>

#include <vector>

// The current playback graph with a reference for the caller, or null;
// the graph director registers it.
using CurrentGraphSource = IGraphBuilder* (*)();
void SetCurrentGraphSource(CurrentGraphSource source);
IGraphBuilder* GetCurrentGraph();

class RunningFilterInfo {
public:
    RunningFilterInfo() = default;
    virtual ~RunningFilterInfo() = default;

    void Refresh();
    void Refresh(IFilterGraph* graph);
    void Clear() { filters_.clear(); }
    int GetCount() const { return static_cast<int>(filters_.size()); }
    CString GetName(int index) const;
    bool HasPropertyPages(int index) const;
    void ShowPropertyPages(int index, HWND window) const;
    // The filter without a reference for the caller; null out of range.
    IBaseFilter* At(int index) const;

private:
    std::vector<CComPtr<IBaseFilter>> filters_;
};
