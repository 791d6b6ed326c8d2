#include "player/ui/menus/menu_sources.h"

#include <strmif.h>
#include <uuids.h>

#include "framework/dshow/dvd_menu.h"
#include "framework/dshow/media_queries.h"
#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"
#include "platform/atl/atlbase.h"
#include "platform/mfcwin/multimon.h"
#include "player/graph/filter_director.h"
#include "player/playback/bda_player.h"
#include "player/playback/player.h"
#include "player/playback/player_handler.h"
#include "player/playback/wdm_player.h"
#include "player/settings/director.h"
#include "player/settings/page.h"
#include "player/settings/page_index.h"
#include "player/settings/pages/page_audio.h"
#include "player/settings/values.h"

namespace OvMMPlayer {

namespace {

// {04EBA53E-9330-436C-9133-553EC87031DC}, {DA5B82EE-6BD2-426F-BF1E-30112DA78AE1},
// {7B57308F-5154-4C36-B903-52FE76E184FC}: picture subtitles besides the DVD's.
constexpr GUID kPictureSubtitleA = {0x04EBA53E, 0x9330, 0x436C, {0x91, 0x33, 0x55, 0x3E, 0xC8, 0x70, 0x31, 0xDC}};
constexpr GUID kPictureSubtitleB = {0xDA5B82EE, 0x6BD2, 0x426F, {0xBF, 0x1E, 0x30, 0x11, 0x2D, 0xA7, 0x8A, 0xE1}};
constexpr GUID kPictureSubtitleC = {0x7B57308F, 0x5154, 0x4C36, {0xB9, 0x03, 0x52, 0xFE, 0x76, 0xE1, 0x84, 0xFC}};
constexpr GUID kDvdSubpicture = {0xE06D802D, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};
constexpr GUID kMpeg2Pes = {0xE06D8020, 0xDB46, 0x11CF, {0xB4, 0xD1, 0x00, 0x80, 0x5F, 0x6C, 0xBB, 0xEA}};
constexpr GUID kMpeg2Pack = {0x36523B13, 0x8EE5, 0x11D1, {0x8C, 0xA3, 0x00, 0x60, 0xB0, 0x57, 0x66, 0x4A}};
constexpr GUID kDvdEncryptedPack = {0xED0B916A, 0x044D, 0x11D1, {0xAA, 0x78, 0x00, 0xC0, 0x4F, 0xC3, 0x1D, 0x60}};

bool IsOfKind(StreamKind kind, const AM_MEDIA_TYPE* type)
{
    if (!type)
        return false;
    if (kind == StreamKind::Audio) {
        const GUID& major = type->majortype;
        return major == MEDIATYPE_Audio || major == kMpeg2Pes || major == kMpeg2Pack || major == kDvdEncryptedPack ||
               major == GUID_NULL;
    }
    const GUID& sub = type->subtype;
    return sub == kPictureSubtitleA || sub == kDvdSubpicture || sub == kPictureSubtitleB || sub == kPictureSubtitleC;
}

void FreeType(AM_MEDIA_TYPE* type)
{
    if (!type)
        return;
    if (type->cbFormat)
        CoTaskMemFree(type->pbFormat);
    if (type->pUnk)
        type->pUnk->Release();
    CoTaskMemFree(type);
}

}  // namespace

PlayerHandler* MenuSources::Handler() const
{
    return m_director ? m_director->GetPlayerHandler() : nullptr;
}

HandlerView* MenuSources::View() const
{
    PlayerHandler* handler = Handler();
    return handler ? handler->GetPlayView() : nullptr;
}

MediaHistoryManager* MenuSources::History() const
{
    PlayerHandler* handler = Handler();
    return handler ? handler->GetMediaHistory() : nullptr;
}

bool MenuSources::HasPlayer() const
{
    PlayerHandler* handler = Handler();
    return handler && handler->HasPlayer();
}

bool MenuSources::IsAudioOnly() const
{
    HandlerView* view = View();
    Player::Player* player = view ? view->GetPlayer() : nullptr;
    return player && player->IsAudioOnly();
}

bool MenuSources::IsTunerPlayer() const
{
    HandlerView* view = View();
    Player::Player* player = view ? view->GetPlayer() : nullptr;
    return player && (player->IsTypeOf(Player::BDAPlayer::TypeId()) || player->IsTypeOf(Player::WDMPlayer::TypeId()));
}

Option::Value* MenuSources::Value(int page, int value) const
{
    if (!m_director || page < 0 || value < 0)
        return nullptr;
    Option::Page* p = m_director->GetPage(page);
    return p ? p->GetValue(value) : nullptr;
}

int MenuSources::RowType(int page, int value) const
{
    if (!Value(page, value))
        return 0;
    const Option::ValueTableRow* row = m_director->GetPage(page)->GetValueRow(value);
    return row ? static_cast<int>(row->type) : 0;
}

bool MenuSources::IsOn(int page, int value) const
{
    auto* flag = dynamic_cast<Option::ValueBool*>(Value(page, value));
    return flag && flag->Get();
}

int MenuSources::Number(int page, int value, int fallback) const
{
    Option::Value* v = Value(page, value);
    if (auto* number = dynamic_cast<Option::ValueInt*>(v))
        return number->Get();
    if (auto* group = dynamic_cast<Option::ValueGroupBase*>(v))
        return group->GetSelected();
    if (auto* percent = dynamic_cast<Option::ValuePercent*>(v))
        return percent->Get();
    return fallback;
}

std::wstring MenuSources::Text(int page, int value) const
{
    auto* text = dynamic_cast<Option::ValueString*>(Value(page, value));
    return text ? std::wstring(text->Get().GetString()) : std::wstring();
}

Option::PageAudio* MenuSources::AudioPage() const
{
    using OvMMPlayer::Option::kAudioPage;
    return m_director ? dynamic_cast<Option::PageAudio*>(m_director->GetPage(kAudioPage)) : nullptr;
}

bool ListSelectableStreams(StreamKind kind, std::vector<SelectableStream>& streams)
{
    streams.clear();
    CComPtr<IGraphBuilder2> graph = Singleton<FilterDirector>::Instance()->GetGraph();
    IBaseFilter* filter = graph ? FindStreamSelectFilter(graph) : nullptr;
    CComQIPtr<IAMStreamSelect, &IID_IAMStreamSelect> select(filter);
    DWORD count = 0;
    if (!select || FAILED(select->Count(&count)))
        return false;
    for (DWORD i = 0; i < count; ++i) {
        AM_MEDIA_TYPE* type = nullptr;
        DWORD flags = 0;
        LCID locale = 0;
        WCHAR* name = nullptr;
        if (SUCCEEDED(select->Info(static_cast<long>(i), &type, &flags, &locale, nullptr, &name, nullptr, nullptr)) &&
            IsOfKind(kind, type))
            streams.push_back({static_cast<int>(i), flags, locale, name ? name : L""});
        FreeType(type);
        CoTaskMemFree(name);
    }
    return true;
}

std::vector<std::wstring> OpticalDrives()
{
    std::vector<std::wstring> drives;
    wchar_t strings[2048] = {};
    const DWORD length = GetLogicalDriveStringsW(2048, strings);
    if (length == 0 || length > 2048)
        return drives;
    for (const wchar_t* d = strings; *d; d += wcslen(d) + 1)
        if (GetDriveTypeW(d) == DRIVE_CDROM)
            drives.emplace_back(d);
    return drives;
}

DvdMenuInfo* DvdMenu()
{
    return Singleton<DvdMenuInfo>::Instance();
}

std::vector<std::wstring> MonitorNames()
{
    return CMonitors().GetDeviceNames();
}

std::wstring MenuText(const wchar_t* path)
{
    return path ? Singleton<LanguageText>::Instance()->GetText(path) : std::wstring();
}

}  // namespace OvMMPlayer
