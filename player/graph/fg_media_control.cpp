// Graph control goes through the builder so that a graph given up after a
// fault is never run, paused or stopped: that would call the filter whose
// thread is parked with its locks.
#include "player/graph/fg_manager.h"

template <class Call>
HRESULT CFGManager::ForwardControl(Call call)
{
    if (FAILED(abandoned_))
        return abandoned_;
    if (!inner_)
        return E_UNEXPECTED;
    CComPtr<IMediaControl> control;
    if (FAILED(inner_->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control))) || !control)
        return E_NOINTERFACE;
    return call(control.p);
}

STDMETHODIMP CFGManager::GetTypeInfoCount(UINT* count)
{
    return ForwardControl([&](IMediaControl* c) { return c->GetTypeInfoCount(count); });
}

STDMETHODIMP CFGManager::GetTypeInfo(UINT index, LCID locale, ITypeInfo** info)
{
    return ForwardControl([&](IMediaControl* c) { return c->GetTypeInfo(index, locale, info); });
}

STDMETHODIMP CFGManager::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids)
{
    return ForwardControl([&](IMediaControl* c) { return c->GetIDsOfNames(riid, names, count, locale, ids); });
}

STDMETHODIMP CFGManager::Invoke(DISPID id, REFIID riid, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                                EXCEPINFO* exception, UINT* argError)
{
    return ForwardControl(
        [&](IMediaControl* c) { return c->Invoke(id, riid, locale, flags, params, result, exception, argError); });
}

STDMETHODIMP CFGManager::Run()
{
    return ForwardControl([](IMediaControl* c) { return c->Run(); });
}

STDMETHODIMP CFGManager::Pause()
{
    return ForwardControl([](IMediaControl* c) { return c->Pause(); });
}

STDMETHODIMP CFGManager::Stop()
{
    return ForwardControl([](IMediaControl* c) { return c->Stop(); });
}

// Wine's graph walks its filter list for the state without the lock its
// AddFilter and RemoveFilter take, so a query from one thread while another
// builds the graph could meet a filter just removed and freed. The query runs
// under the builder's lock, never waiting for it: while the builder is busy the
// last state known is answered as a transition. The waiting for filters in
// transition happens outside the lock, so a streaming thread that reconnects
// is never held up for long.
STDMETHODIMP CFGManager::GetState(LONG timeout, OAFilterState* state)
{
    if (!state)
        return E_POINTER;
    if (FAILED(abandoned_)) {
        *state = State_Stopped;
        return abandoned_;
    }
    const DWORD start = GetTickCount();
    for (;;) {
        HRESULT hr = VFW_S_STATE_INTERMEDIATE;
        {
            GuardAwareScope guard(lock_, GuardAwareScope::NoWait{});
            if (guard.Busy())
                *state = lastState_;
            else if (SUCCEEDED(hr = ForwardControl([&](IMediaControl* c) { return c->GetState(0, state); })))
                lastState_ = *state;
        }
        const DWORD waited = GetTickCount() - start;
        if (hr != VFW_S_STATE_INTERMEDIATE || (timeout != LONG(INFINITE) && waited >= DWORD(timeout)))
            return hr;
        Sleep(10);
    }
}

STDMETHODIMP CFGManager::RenderFile(BSTR path)
{
    return ForwardControl([&](IMediaControl* c) { return c->RenderFile(path); });
}

STDMETHODIMP CFGManager::AddSourceFilter(BSTR path, IDispatch** filterInfo)
{
    return ForwardControl([&](IMediaControl* c) { return c->AddSourceFilter(path, filterInfo); });
}

STDMETHODIMP CFGManager::get_FilterCollection(IDispatch** collection)
{
    return ForwardControl([&](IMediaControl* c) { return c->get_FilterCollection(collection); });
}

STDMETHODIMP CFGManager::get_RegFilterCollection(IDispatch** collection)
{
    return ForwardControl([&](IMediaControl* c) { return c->get_RegFilterCollection(collection); });
}

STDMETHODIMP CFGManager::StopWhenReady()
{
    return ForwardControl([](IMediaControl* c) { return c->StopWhenReady(); });
}
