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

STDMETHODIMP CFGManager::GetState(LONG timeout, OAFilterState* state)
{
    if (FAILED(abandoned_) && state)
        *state = State_Stopped;
    return ForwardControl([&](IMediaControl* c) { return c->GetState(timeout, state); });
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
