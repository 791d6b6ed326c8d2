// Small pin-carrying filters for the graph tests of this folder.
#pragma once

#include "platform/dshow/streams.h"

#include <memory>
#include <vector>

namespace dshow_test {

inline constexpr GUID kTestSubtype = {0x5a8f3e12, 0x2b7c, 0x4d61, {0x9e, 0x44, 0x1c, 0x7a, 0x30, 0x52, 0x6d, 0x20}};

inline CMediaType TestType()
{
    CMediaType mt;
    mt.SetType(&MEDIATYPE_Video);
    mt.SetSubtype(&kTestSubtype);
    mt.SetFormatType(&GUID_NULL);
    mt.SetSampleSize(1024);
    return mt;
}

class TestOutPin : public CBaseOutputPin {
public:
    TestOutPin(CBaseFilter* f, CCritSec* lock, HRESULT* hr, const wchar_t* name)
        : CBaseOutputPin(L"out", f, lock, hr, name)
    {}
    HRESULT CheckMediaType(const CMediaType* mt) override
    {
        return mt->subtype == kTestSubtype ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
    HRESULT GetMediaType(int pos, CMediaType* mt) override
    {
        if (pos < 0)
            return E_INVALIDARG;
        if (pos > 0)
            return VFW_S_NO_MORE_ITEMS;
        *mt = TestType();
        return S_OK;
    }
    HRESULT DecideBufferSize(IMemAllocator* a, ALLOCATOR_PROPERTIES* p) override
    {
        p->cBuffers = 1;
        p->cbBuffer = 1024;
        ALLOCATOR_PROPERTIES actual;
        return a->SetProperties(p, &actual);
    }
};

class TestInPin : public CBaseInputPin {
public:
    TestInPin(CBaseFilter* f, CCritSec* lock, HRESULT* hr, const wchar_t* name)
        : CBaseInputPin(L"in", f, lock, hr, name)
    {}
    HRESULT CheckMediaType(const CMediaType* mt) override
    {
        return mt->subtype == kTestSubtype ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
    }
};

// inputs input pins first, then outputs output pins.
class TestFilter : public CBaseFilter {
public:
    static TestFilter* Create(const CLSID& clsid, int inputs, int outputs, bool pages = false)
    {
        auto* f = new TestFilter(clsid, inputs, outputs, pages);
        f->AddRef();
        return f;
    }
    int GetPinCount() override { return static_cast<int>(pins_.size()); }
    CBasePin* GetPin(int n) override
    {
        return n >= 0 && n < GetPinCount() ? pins_[static_cast<size_t>(n)].get() : nullptr;
    }
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (pages_ && riid == IID_ISpecifyPropertyPages)
            return GetInterface(static_cast<ISpecifyPropertyPages*>(&pageSource_), ppv);
        return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
    }

private:
    struct PageSource : ISpecifyPropertyPages {
        TestFilter* owner;
        STDMETHODIMP QueryInterface(REFIID r, void** p) override { return owner->QueryInterface(r, p); }
        STDMETHODIMP_(ULONG) AddRef() override { return owner->AddRef(); }
        STDMETHODIMP_(ULONG) Release() override { return owner->Release(); }
        STDMETHODIMP GetPages(CAUUID* pages) override
        {
            pages->cElems = 0;
            pages->pElems = nullptr;
            return S_OK;
        }
    };

    TestFilter(const CLSID& clsid, int inputs, int outputs, bool pages)
        : CBaseFilter(L"test filter", nullptr, &lock_, clsid), pages_(pages)
    {
        pageSource_.owner = this;
        HRESULT hr = S_OK;
        for (int i = 0; i < inputs; ++i)
            pins_.emplace_back(new TestInPin(this, &lock_, &hr, i == 0 ? L"In0" : L"In1"));
        for (int i = 0; i < outputs; ++i)
            pins_.emplace_back(new TestOutPin(this, &lock_, &hr, i == 0 ? L"Out0" : L"Out1"));
    }
    CCritSec lock_;
    bool pages_;
    PageSource pageSource_;
    std::vector<std::unique_ptr<CBasePin>> pins_;
};

}  // namespace dshow_test
