#include "player/graph/filter_list_enum.h"

#include <new>
#include <utility>

namespace {

class FilterListEnum final : public IEnumFilters {
public:
    FilterListEnum(std::vector<CComPtr<IBaseFilter>> filters, size_t at) : filters_(std::move(filters)), at_(at) {}

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override
    {
        if (!ppv)
            return E_POINTER;
        if (riid == IID_IUnknown || riid == IID_IEnumFilters) {
            *ppv = static_cast<IEnumFilters*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(InterlockedIncrement(&refs_)); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0)
            delete this;
        return ULONG(left);
    }

    STDMETHODIMP Next(ULONG count, IBaseFilter** out, ULONG* fetched) override
    {
        if (!out || (count > 1 && !fetched))
            return E_POINTER;
        ULONG n = 0;
        for (; n < count && at_ < filters_.size(); ++n, ++at_) {
            out[n] = filters_[at_].p;
            out[n]->AddRef();
        }
        if (fetched)
            *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override
    {
        const size_t left = filters_.size() - at_;
        at_ += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override
    {
        at_ = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumFilters** out) override
    {
        if (!out)
            return E_POINTER;
        *out = new (std::nothrow) FilterListEnum(filters_, at_);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

private:
    LONG refs_ = 1;
    std::vector<CComPtr<IBaseFilter>> filters_;
    size_t at_;
};

}  // namespace

HRESULT MakeFilterListEnum(std::vector<CComPtr<IBaseFilter>> filters, IEnumFilters** out)
{
    if (!out)
        return E_POINTER;
    *out = new (std::nothrow) FilterListEnum(std::move(filters), 0);
    return *out ? S_OK : E_OUTOFMEMORY;
}
