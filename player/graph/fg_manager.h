// The player's own filter graph builder: aggregates the system filter graph
// manager and puts its own source choice, connection and rendering in front
// of it; everything else (control, seeking, events, video window) is answered
// by the system graph. The player's policy comes in through the four hooks.
#pragma once

#include "framework/system/fault_guard.h"
#include "player/graph/fg_filter.h"
#include "player/graph/fg_stream_path.h"
#include "player/graph/graph_builder_interfaces.h"

#include "platform/dshow/streams.h"

#include <atomic>
#include <memory>
#include <mutex>

class CFGManager : public CUnknown, public IGraphBuilder2, public IGraphBuilderDeadEnd, public IMediaControl {
public:
    CFGManager(LPCTSTR name, LPUNKNOWN outer);
    ~CFGManager() override;

    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;

    // Hooks of the player's filter manager.
    virtual HRESULT OnBeforeConnect(IPin* output, IPin* input);
    virtual bool IsFilterDisabled(const std::wstring& displayName);
    virtual HRESULT AddPreferredFilters(CFGFilterList& candidates, const std::vector<GUID>& pinTypes);
    virtual HRESULT AddPreloadedFilters();

    // IFilterGraph
    STDMETHODIMP AddFilter(IBaseFilter* filter, LPCWSTR name) override;
    STDMETHODIMP RemoveFilter(IBaseFilter* filter) override;
    STDMETHODIMP EnumFilters(IEnumFilters** enumerator) override;
    STDMETHODIMP FindFilterByName(LPCWSTR name, IBaseFilter** filter) override;
    STDMETHODIMP ConnectDirect(IPin* output, IPin* input, const AM_MEDIA_TYPE* mt) override;
    STDMETHODIMP Reconnect(IPin* pin) override;
    STDMETHODIMP Disconnect(IPin* pin) override;
    STDMETHODIMP SetDefaultSyncSource() override;
    // IGraphBuilder
    STDMETHODIMP Connect(IPin* output, IPin* input) override;
    STDMETHODIMP Render(IPin* output) override;
    STDMETHODIMP RenderFile(LPCWSTR path, LPCWSTR playList) override;
    STDMETHODIMP AddSourceFilter(LPCWSTR path, LPCWSTR name, IBaseFilter** filter) override;
    STDMETHODIMP SetLogFile(DWORD_PTR file) override;
    STDMETHODIMP Abort() override;
    STDMETHODIMP ShouldOperationContinue() override;
    // IFilterGraph2
    STDMETHODIMP AddSourceFilterForMoniker(IMoniker* moniker, IBindCtx* context, LPCWSTR name,
                                           IBaseFilter** filter) override;
    STDMETHODIMP ReconnectEx(IPin* pin, const AM_MEDIA_TYPE* mt) override;
    STDMETHODIMP RenderEx(IPin* output, DWORD flags, DWORD* context) override;
    // IGraphBuilder2
    STDMETHODIMP TestPinDirection(IPin* pin, PIN_DIRECTION direction) override;
    STDMETHODIMP TestPinConnected(IPin* pin) override;
    STDMETHODIMP ConnectToFilter(IPin* output, IBaseFilter* filter) override;
    STDMETHODIMP ConnectFilterOutputs(IBaseFilter* filter, IPin* input) override;
    STDMETHODIMP ConnectToFilterDirect(IPin* output, IBaseFilter* filter, const AM_MEDIA_TYPE* mt) override;
    STDMETHODIMP RemoveDownstream(IUnknown* filterOrPin) override;
    STDMETHODIMP FindCollectedInterface(REFIID iid, void** object, BOOL remove) override;
    STDMETHODIMP RegisterInRot() override;
    STDMETHODIMP RevokeFromRot() override;
    // IGraphBuilderDeadEnd
    size_t STDMETHODCALLTYPE GetDeadEndCount() override;
    STDMETHODIMP GetDeadEndAt(int index, std::vector<std::wstring>* path, std::vector<CMediaType>* types) override;

    // IMediaControl: the system graph's, until the graph is given up.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override;
    STDMETHODIMP GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    STDMETHODIMP GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
    STDMETHODIMP Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO* exception, UINT* argError) override;
    STDMETHODIMP Run() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP GetState(LONG timeout, OAFilterState* state) override;
    STDMETHODIMP RenderFile(BSTR path) override;
    STDMETHODIMP AddSourceFilter(BSTR path, IDispatch** filterInfo) override;
    STDMETHODIMP get_FilterCollection(IDispatch** collection) override;
    STDMETHODIMP get_RegFilterCollection(IDispatch** collection) override;
    STDMETHODIMP StopWhenReady() override;

    HRESULT CollectSourceCandidates(LPCWSTR path, CFGFilterList& candidates);
    HRESULT LoadSourceCandidate(CFGFilter* candidate, LPCWSTR path, LPCWSTR name, IBaseFilter** filter);

    // A filter faulted inside a connection: the graph is given up and every
    // operation fails with this code from then on (S_OK while sound). The
    // system graph is never called again, not even to take it apart; only
    // interfaces of it taken before the fault still reach it.
    HRESULT AbandonedResult() const { return abandoned_; }
    DWORD AbandonFaultCode() const { return abandonFault_; }

private:
    template <class Call>
    HRESULT Forward(Call call, bool lock = true);
    template <class Call>
    HRESULT ForwardControl(Call call);
    template <class Attempt>
    HRESULT ConnectToFreeInput(IPin* output, IBaseFilter* filter, Attempt attempt);
    HRESULT ConnectDirectGuarded(IPin* output, IPin* input, const AM_MEDIA_TYPE* mt);
    HRESULT TryFilterOnPin(IPin* output, IBaseFilter* filter, IPin* input, bool& deadEnd);
    HRESULT ConnectThroughCache(IPin* output, IPin* input, bool& deadEnd, bool& connected);
    HRESULT ConnectThroughGraphFilters(IPin* output, IPin* input, bool& deadEnd, bool& connected);
    HRESULT ConnectThroughNewFilters(IPin* output, IPin* input, bool& deadEnd, bool& connected);
    void RecordDeadEnd(IPin* output);
    void CollectRendererInterfaces(IBaseFilter* filter);
    void ClearPathAndDeadEnds();

    GuardAwareLock lock_;
    CComPtr<IUnknown> inner_;
    DWORD rotCookie_ = 0;
    StreamPath path_;
    std::vector<std::unique_ptr<DeadEnd>> deadEnds_;
    CComPtr<IFilterMapper2> mapper_;
    CollectedObjects collected_;
    HRESULT abandoned_ = S_OK;
    DWORD abandonFault_ = 0;
    std::atomic<OAFilterState> lastState_{State_Stopped};  // as GetState last found it
    // The filters as EnumFilters last copied them from the system graph.
    std::mutex filtersSeenLock_;
    std::vector<CComPtr<IBaseFilter>> filtersSeen_;
};

// True when the file's bytes match a "Media Type" check-bytes text:
// quadruples of offset, count, mask and value.
bool MatchCheckBytes(HANDLE file, const wchar_t* text);
