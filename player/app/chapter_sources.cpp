#include "player/app/chapter_sources.h"

#include <cstdio>
#include <string>

#include "framework/text/iso639.h"
#include "platform/dshow/extra_interfaces.h"

namespace {

bool HasChapters(IDSMChapterBag* bag)
{
    return bag->GetChapterCount() > 0;
}

void FromChapterBags(IBaseFilter* filter, IDSMChapterBag* bag)
{
    CComQIPtr<IDSMChapterBag> source(filter);
    if (!source)
        return;
    for (DWORD i = 0, n = source->GetChapterCount(); i < n; ++i) {
        REFERENCE_TIME time = 0;
        BSTR name = nullptr;
        if (SUCCEEDED(source->GetChapter(i, &time, &name)))
            bag->AddChapter(time, name ? name : L"");
        ::SysFreeString(name);
    }
}

void FromChapterInfo(IBaseFilter* filter, IDSMChapterBag* bag)
{
    CComQIPtr<IChapterInfo> info(filter);
    if (!info)
        return;
    CHAR language[3];
    PreferredChapterLanguage(language);
    CHAR country[2] = {' ', ' '};
    const UINT count = info->GetChapterCount(0);
    for (UINT j = 1; j <= count; ++j) {
        const UINT id = info->GetChapterId(0, j);
        ChapterElement element{};
        element.Size = sizeof(element);
        if (!info->GetChapterInfo(id, &element))
            continue;
        BSTR text = info->GetChapterStringInfo(id, language, country);
        bag->AddChapter(element.rtStart, text ? text : L"");
        ::SysFreeString(text);
    }
}

void FromMarkers(IBaseFilter* filter, IDSMChapterBag* bag)
{
    CComQIPtr<IAMExtendedSeeking> seeking(filter);
    long markers = 0;
    if (!seeking || FAILED(seeking->get_MarkerCount(&markers)))
        return;
    for (long k = 1; k <= markers; ++k) {
        double seconds = 0;
        if (FAILED(seeking->GetMarkerTime(k, &seconds)))
            continue;
        wchar_t fallback[32];
        swprintf(fallback, 32, L"Chapter %ld", k);
        std::wstring name = fallback;
        BSTR text = nullptr;
        if (seeking->GetMarkerName(k, &text) == S_OK)
            name = text ? text : L"";
        ::SysFreeString(text);
        bag->AddChapter(static_cast<REFERENCE_TIME>(seconds * 10000000), name.c_str());
    }
}

bool ReadProperty(IPropertyBag* properties, const wchar_t* key, std::wstring& value)
{
    CComVariant v;
    if (FAILED(properties->Read(key, &v, nullptr)) || FAILED(v.ChangeType(VT_BSTR)) || !v.bstrVal)
        return false;
    value = v.bstrVal;
    return true;
}

void FromPinProperties(IBaseFilter* filter, IDSMChapterBag* bag)
{
    CLSID clsid{};
    if (FAILED(filter->GetClassID(&clsid)) || clsid != CLSID_PropertyChapterSplitter)
        return;
    CComPtr<IEnumPins> pins;
    if (FAILED(filter->EnumPins(&pins)) || !pins)
        return;
    for (CComPtr<IPin> pin; pins->Next(1, &pin, nullptr) == S_OK; pin.Release()) {
        CComQIPtr<IPropertyBag> properties(pin);
        if (!properties)
            continue;
        for (int n = 1;; ++n) {
            wchar_t key[32];
            swprintf(key, 32, L"CHAPTER%02d", n);
            std::wstring value;
            if (!ReadProperty(properties, key, value))
                break;
            int h = 0, m = 0, s = 0, ms = 0;
            wchar_t c1 = 0, c2 = 0, c3 = 0;
            if (swscanf(value.c_str(), L"%d%c%d%c%d%c%d", &h, &c1, &m, &c2, &s, &c3, &ms) != 7)
                break;
            wchar_t fallback[32];
            swprintf(fallback, 32, L"Chapter %d", n);
            std::wstring name = fallback;
            ReadProperty(properties, (std::wstring(key) + L"NAME").c_str(), name);
            const REFERENCE_TIME time = (h * 3600000LL + m * 60000LL + s * 1000LL + ms) * 10000;
            bag->AddChapter(time, name.c_str());
        }
    }
}

}  // namespace

void PreferredChapterLanguage(CHAR language[3])
{
    char two[10] = {};
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME, two, sizeof(two));
    const CStringW three = GetIso6392FromIso6391(two);
    if (three.GetLength() >= 3) {
        for (int i = 0; i < 3; ++i)
            language[i] = static_cast<CHAR>(three[i]);
        return;
    }
    language[0] = 'e', language[1] = 'n', language[2] = 'g';
}

void CollectChapters(const std::vector<CComPtr<IBaseFilter>>& filters, IDSMChapterBag* bag)
{
    if (!bag)
        return;
    bag->RemoveAllChapters();
    using Pass = void (*)(IBaseFilter*, IDSMChapterBag*);
    for (Pass pass : {Pass{FromChapterBags}, Pass{FromChapterInfo}, Pass{FromMarkers}, Pass{FromPinProperties}}) {
        for (const auto& filter : filters) {
            if (HasChapters(bag))
                break;
            pass(filter, bag);
        }
        if (HasChapters(bag))
            break;
    }
    bag->SortChapters();
}
