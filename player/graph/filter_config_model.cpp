#include "player/graph/filter_config_model.h"

#include "platform/dshow/mtype.h"
#include "player/graph/builtin_filter_tables.h"

#include <uuids.h>

#include <algorithm>

bool FilterOverride::Equals(const FilterOverride* a, const FilterOverride* b)
{
    if (a == b)
        return true;
    if (!a || !b)
        return false;
    return a->DisplayName == b->DisplayName && IsEqualGUID(a->CLSID, b->CLSID) && a->Path == b->Path;
}

bool FilterConf::SetValue(int id, const std::wstring& value)
{
    for (auto& item : m_items) {
        if (item.first == id) {
            item.second = value;
            return true;
        }
    }
    m_items.emplace_back(id, value);
    return true;
}

std::wstring FilterConf::GetValue(int id) const
{
    for (const auto& item : m_items)
        if (item.first == id)
            return item.second;
    return std::wstring();
}

bool FilterPriority::Add(const FilterOverride* entry)
{
    if (!entry)
        return false;
    for (const auto& item : m_items)
        if (FilterOverride::Equals(item.get(), entry))
            return false;
    m_items.push_back(std::make_unique<FilterOverride>(*entry));
    return true;
}

void FilterPriority::Remove(const FilterOverride* entry)
{
    int i = IndexOf(entry);
    if (i >= 0)
        m_items.erase(m_items.begin() + i);
}

FilterOverride* FilterPriority::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[index].get() : nullptr;
}

int FilterPriority::IndexOf(const FilterOverride* entry) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_items[i].get() == entry)
            return i;
    return -1;
}

int FilterPriority::IndexOfDisplayName(const std::wstring& text) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_items[i]->DisplayName == text)
            return i;
    return -1;
}

bool FilterPriority::Move(const FilterOverride* entry, bool up)
{
    int i = IndexOf(entry);
    if (i < 0)
        return false;
    int j = up ? i - 1 : i + 1;
    if (j < 0 || j >= GetCount())
        return false;
    std::swap(m_items[i], m_items[j]);
    return true;
}

void FilterBlock::ResetToDefaults()
{
    m_items.clear();
    for (const auto& row : kDefaultBlockedFilterTable) {
        FilterBlockItem* item = Append(row.displayName);
        item->Name = row.name;
        item->Checked = row.checked;
    }
}

int FilterBlock::IndexOf(const std::wstring& displayName) const
{
    for (int i = 0; i < GetCount(); ++i)
        if (m_items[i]->DisplayName == displayName)
            return i;
    return -1;
}

FilterBlockItem* FilterBlock::Find(const std::wstring& displayName) const
{
    return GetAt(IndexOf(displayName));
}

FilterBlockItem* FilterBlock::GetAt(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[index].get() : nullptr;
}

FilterBlockItem* FilterBlock::Append(const std::wstring& displayName)
{
    m_items.push_back(std::make_unique<FilterBlockItem>());
    m_items.back()->DisplayName = displayName;
    return m_items.back().get();
}

void TransformFilterConf::Reset()
{
    UseInternal = true;
    UseButDXVA = true;
    std::fill(std::begin(DxvaFormats), std::end(DxvaFormats), true);
}

bool TransformFilterConf::GetFormatFlag(const GUID& subtype) const
{
    static const GUID kMpeg2Alt = {0x0E3A2342, 0xF6E2, 0x4C91, {0xBD, 0xAE, 0x87, 0xC7, 0x1E, 0xAD, 0x0D, 0x63}};
    static const GUID kGroup0[] = {MEDIASUBTYPE_MPEG1System, MEDIASUBTYPE_MPEG1Packet, MEDIASUBTYPE_MPEG1Payload,
                                   MEDIASUBTYPE_MPEG1VideoCD};
    static const GUID kGroup1[] = {MEDIASUBTYPE_MPEG2_PROGRAM, MEDIASUBTYPE_MPEG2_TRANSPORT, MEDIASUBTYPE_MPEG2_VIDEO,
                                   kMpeg2Alt};
    for (const GUID& g : kGroup0)
        if (IsEqualGUID(g, subtype))
            return DxvaFormats[0];
    for (const GUID& g : kGroup1)
        if (IsEqualGUID(g, subtype))
            return DxvaFormats[1];
    static const char* const kFourccGroups[] = {"H264h264X264x264VSSHvsshDAVCdavcPAVCpavc", "AVC1avc1", "WVC1wvc1",
                                                "WMV2wmv2", "WMV3wmv3"};
    for (int g = 0; g < 5; ++g) {
        for (const char* p = kFourccGroups[g]; *p; p += 4) {
            DWORD fcc = MAKEFOURCC(p[0], p[1], p[2], p[3]);
            if (IsEqualGUID(FOURCCMap(fcc), subtype))
                return DxvaFormats[g + 2];
        }
    }
    return false;
}
