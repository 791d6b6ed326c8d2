#include "player/app/picture_subtitles.h"

#include "framework/dshow/media_queries.h"
#include "platform/atl/atlbase.h"

namespace {

// {04EBA53E-9330-436C-9133-553EC87031DC}, DVD sub-pictures,
// {DA5B82EE-6BD2-426F-BF1E-30112DA78AE1}, {7B57308F-5154-4C36-B903-52FE76E184FC}.
const GUID kPictureSubtitleTypes[] = {
    {0x04EBA53E, 0x9330, 0x436C, {0x91, 0x33, 0x55, 0x3E, 0xC8, 0x70, 0x31, 0xDC}},
    {0xE06D802D, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}},
    {0xDA5B82EE, 0x6BD2, 0x426F, {0xBF, 0x1E, 0x30, 0x11, 0x2D, 0xA7, 0x8A, 0xE1}},
    {0x7B57308F, 0x5154, 0x4C36, {0xB9, 0x03, 0x52, 0xFE, 0x76, 0xE1, 0x84, 0xFC}},
};

bool IsPictureSubtitleType(const AM_MEDIA_TYPE* type)
{
    if (!type)
        return false;
    for (const GUID& subtype : kPictureSubtitleTypes)
        if (type->subtype == subtype)
            return true;
    return false;
}

void FreeStreamInfo(AM_MEDIA_TYPE* type, WCHAR* name, IUnknown* object, IUnknown* unknown)
{
    if (type) {
        if (type->cbFormat && type->pbFormat)
            ::CoTaskMemFree(type->pbFormat);
        if (type->pUnk)
            type->pUnk->Release();
        ::CoTaskMemFree(type);
    }
    if (name)
        ::CoTaskMemFree(name);
    if (object)
        object->Release();
    if (unknown)
        unknown->Release();
}

// Each stream of the graph's stream-selection filter with its subtype test,
// flags and name, until visit answers false; false without the interface or
// a count.
template <class Visit>
bool ForEachSelectableStream(IFilterGraph* graph, Visit visit)
{
    IBaseFilter* filter = graph ? FindStreamSelectFilter(graph) : nullptr;
    CComQIPtr<IAMStreamSelect, &IID_IAMStreamSelect> select(filter);
    DWORD count = 0;
    if (!select || FAILED(select->Count(&count)))
        return false;
    for (DWORD i = 0; i < count; ++i) {
        AM_MEDIA_TYPE* type = nullptr;
        DWORD flags = 0;
        WCHAR* name = nullptr;
        IUnknown* object = nullptr;
        IUnknown* unknown = nullptr;
        if (FAILED(select->Info(static_cast<long>(i), &type, &flags, nullptr, nullptr, &name, &object, &unknown)))
            continue;
        const bool more = visit(IsPictureSubtitleType(type), flags, name ? std::wstring(name) : std::wstring());
        FreeStreamInfo(type, name, object, unknown);
        if (!more)
            break;
    }
    return true;
}

}  // namespace

std::wstring CurrentPictureSubtitleName(IFilterGraph* graph)
{
    std::wstring result;
    ForEachSelectableStream(graph, [&](bool picture, DWORD flags, const std::wstring& name) {
        if (picture && (flags & AMSTREAMSELECTINFO_EXCLUSIVE)) {
            result = name;
            return false;
        }
        return true;
    });
    return result;
}

int CountPictureSubtitles(IFilterGraph* graph)
{
    int count = 0;
    ForEachSelectableStream(graph, [&](bool picture, DWORD, const std::wstring& name) {
        if (picture && name != L"No SubPicture")
            ++count;
        return true;
    });
    return count;
}
