#include "player/graph/filter_list_enum.h"

#include "platform/dshow/streams.h"

#include <new>
#include <utility>

namespace {

class FilterListEnum final : public CUnknown, public IEnumFilters {
public:
    FilterListEnum(std::vector<CComPtr<IBaseFilter>> filters, size_t at)
        : CUnknown(L"filter list", nullptr), filters_(std::move(filters)), at_(at)
    {}
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IEnumFilters)
            return GetInterface(static_cast<IEnumFilters*>(this), ppv);
        return CUnknown::NonDelegatingQueryInterface(riid, ppv);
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
    STDMETHODIMP Clone(IEnumFilters** out) override { return Make(filters_, at_, out); }

    static HRESULT Make(std::vector<CComPtr<IBaseFilter>> filters, size_t at, IEnumFilters** out)
    {
        if (!out)
            return E_POINTER;
        auto* list = new (std::nothrow) FilterListEnum(std::move(filters), at);
        if (!list) {
            *out = nullptr;
            return E_OUTOFMEMORY;
        }
        return list->NonDelegatingQueryInterface(IID_IEnumFilters, reinterpret_cast<void**>(out));
    }

private:
    std::vector<CComPtr<IBaseFilter>> filters_;
    size_t at_;
};

}  // namespace

std::vector<CComPtr<IBaseFilter>> FiltersOf(IEnumFilters* filterEnum)
{
    std::vector<CComPtr<IBaseFilter>> filters;
    if (!filterEnum)
        return filters;
    for (CComPtr<IBaseFilter> filter; filterEnum->Next(1, &filter, nullptr) == S_OK; filter.Release())
        filters.push_back(filter);
    return filters;
}

HRESULT MakeFilterListEnum(std::vector<CComPtr<IBaseFilter>> filters, IEnumFilters** out)
{
    return FilterListEnum::Make(std::move(filters), 0, out);
}
