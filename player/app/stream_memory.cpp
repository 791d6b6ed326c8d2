#include "player/app/stream_memory.h"

#include <uuids.h>

#include "platform/dshow/mtype.h"

namespace {

constexpr GUID kMpeg2Pes = {0xE06D8020, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};
constexpr GUID kMpeg2Pack = {0x36523B13, 0x8EE5, 0x11D1, {0x8C, 0xA3, 0x00, 0x60, 0xB0, 0x57, 0x66, 0x4A}};
constexpr GUID kDvdEncryptedPack = {0xED0B916A, 0x044D, 0x11D1, {0xAA, 0x78, 0x00, 0xC0, 0x4F, 0xC3, 0x1D, 0x60}};
constexpr GUID kHdmvGraphics = {0x04EBA53E, 0x9330, 0x436C, {0x91, 0x33, 0x55, 0x3E, 0xC8, 0x70, 0x31, 0xDC}};
constexpr GUID kDvdSubpicture = {0xE06D802D, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};
constexpr GUID kSvcdSubpicture = {0xDA5B82EE, 0x6BD2, 0x426F, {0xBF, 0x1E, 0x30, 0x11, 0x2D, 0xA7, 0x8A, 0xE1}};
constexpr GUID kCvdSubpicture = {0x7B57308F, 0x5154, 0x4C36, {0xB9, 0x03, 0x52, 0xFE, 0x76, 0xE1, 0x84, 0xFC}};

}  // namespace

bool IsStreamOfKind(const AM_MEDIA_TYPE* type, StreamKindOf kind)
{
    if (!type)
        return false;
    if (kind == StreamKindOf::kAudio) {
        const GUID& major = type->majortype;
        return major == MEDIATYPE_Audio || major == kMpeg2Pes || major == kMpeg2Pack || major == kDvdEncryptedPack ||
               major == GUID_NULL;
    }
    const GUID& sub = type->subtype;
    return sub == kHdmvGraphics || sub == kDvdSubpicture || sub == kSvcdSubpicture || sub == kCvdSubpicture;
}

bool ListKindStreams(IAMStreamSelect* select, StreamKindOf kind, std::vector<std::wstring>& names)
{
    names.clear();
    DWORD count = 0;
    if (!select || FAILED(select->Count(&count)))
        return false;
    int number = 0;
    for (DWORD i = 0; i < count; ++i) {
        AM_MEDIA_TYPE* type = nullptr;
        WCHAR* name = nullptr;
        if (FAILED(select->Info(static_cast<long>(i), &type, nullptr, nullptr, nullptr, &name, nullptr, nullptr)))
            continue;
        if (IsStreamOfKind(type, kind)) {
            names.push_back(L"#" + std::to_wstring(++number) + L", " + (name ? name : L""));
        }
        if (type)
            DeleteMediaType(type);
        if (name)
            ::CoTaskMemFree(name);
    }
    return true;
}

bool RememberedChoiceApplies(const std::vector<std::wstring>& offered, int index,
                             const std::vector<std::wstring>& remembered)
{
    const size_t n = offered.size();
    return n > 1 && index >= 0 && static_cast<size_t>(index) < n && remembered == offered;
}
