/*
 * Drives a DVD navigator through two interfaces: commands go to the control that Setup takes from
 * the director's source filter, and readings go through the info interface queried from that
 * control on each use. Until Setup has succeeded both are null, so commands fail and readings give
 * 0, false or an empty key. Rate, seeking and duration meet in Seek, which checks the title
 * length, jumps and then restores the kept rate. Positions are stored per disc under a key made
 * from the disc id. The menu description lives in a singleton that Setup and BuildMenu refresh and
 * the destructor clears.
 */
#include "player/playback/dvd_player.h"

#include "framework/dshow/dvd_menu.h"
#include "framework/threading/singleton.h"
#include "framework/util/class_type_id.h"
#include "player/graph/filter_director.h"
#include "player/playback/dvd_position_file.h"
#include "player/playback/player_neighbours.h"
#include "player/ui/script/script_manager.h"

#include <cmath>
#include <cstdio>

namespace OvMMPlayer::Player {

namespace {

// Flush drops what is already buffered so the command shows at once, and Block makes the call wait
// for the command to finish.
constexpr DWORD kCommandFlags = DVD_CMD_FLAG_Flush | DVD_CMD_FLAG_Block;
constexpr double kShortestSavedTitle = 5.0;
constexpr UINT kMsgDirectoryFailed = 0x8C59;

DvdMenuAppender g_menuAppender = nullptr;

DvdMenuInfo* MenuModel()
{
    return Singleton<DvdMenuInfo>::Instance();
}

}  // namespace

void SetDvdMenuAppender(DvdMenuAppender appender)
{
    g_menuAppender = appender;
}

double TimeCodeSeconds(const DVD_HMSF_TIMECODE& code)
{
    return code.bHours * 3600.0 + code.bMinutes * 60.0 + code.bSeconds;
}

// Each field is truncated, not rounded: 3725.9 gives 3725.9 / 3600 = 1 hour, 62 % 60 = 2 minutes
// and 3725 % 60 = 5 seconds.
DVD_HMSF_TIMECODE SecondsTimeCode(double seconds)
{
    DVD_HMSF_TIMECODE code = {};
    code.bHours = static_cast<BYTE>(static_cast<LONGLONG>(seconds / 3600.0));
    code.bMinutes = static_cast<BYTE>(static_cast<LONGLONG>(seconds / 60.0) % 60);
    code.bSeconds = static_cast<BYTE>(static_cast<LONGLONG>(seconds) % 60);
    return code;
}

LONG DVDPlayer::TypeId()
{
    static const LONG id = NextClassTypeId();
    return id;
}

bool DVDPlayer::IsTypeOf(LONG typeId) const
{
    return typeId == TypeId() || Player::IsTypeOf(typeId);
}

DVDPlayer::~DVDPlayer()
{
    MenuModel()->Clear();
    control_.Release();
}

// A null control gives a null result, so callers need only test the returned pointer to cover a
// player that is not set up.
CComPtr<IDvdInfo2> DVDPlayer::Info() const
{
    CComQIPtr<IDvdInfo2, &IID_IDvdInfo2> info(control_.p);
    return CComPtr<IDvdInfo2>(info.p);
}

HRESULT DVDPlayer::Setup(bool)
{
    Stop();
    CComPtr<IGraphBuilder2> graph = Director()->GetGraph();
    // Released before the query, so that a missing source filter leaves a null control and not the
    // one of the previous graph.
    control_.Release();
    if (CComPtr<IBaseFilter> source = Director()->GetSourceFilter())
        source->QueryInterface(IID_IDvdControl2, reinterpret_cast<void**>(&control_));
    if (!graph || !control_)
        return E_FAIL;
    graph_ = graph;
    BindRendering(false);
    // Sent before the directory is checked, so the owner gets this message even when the set-up
    // then fails below.
    if (ownerWindow_)
        SendMessageW(ownerWindow_, 0x8C57, 0, 0);

    CComPtr<IDvdInfo2> info = Info();
    wchar_t directory[MAX_PATH] = {};
    ULONG length = 0;
    // The directory text itself is not used; reading it only decides whether the set-up goes on.
    const HRESULT hr = info ? info->GetDVDDirectory(directory, MAX_PATH, &length) : E_NOINTERFACE;
    if (FAILED(hr)) {
        Close();
        if (ownerWindow_)
            SendMessageW(ownerWindow_, kMsgDirectoryFailed, 0, 0);
        return hr;
    }
    MenuModel()->Update(info);
    SetVideoVisible(true);
    OnSetupDone();
    Singleton<ScriptManager>::Instance()->CallFunction(L"ResetButtons");
    return hr;
}

// E_FAIL is also the result when the menu was shown successfully, since no seek took place.
HRESULT DVDPlayer::Seek(double seconds)
{
    if (!control_)
        return E_FAIL;
    // Past the title's end the disc goes back to its menu.
    if (GetDuration() <= seconds) {
        if (FAILED(control_->ShowMenu(DVD_MENU_Root, kCommandFlags, nullptr)))
            control_->Stop();
        return E_FAIL;
    }
    DVD_HMSF_TIMECODE code = SecondsTimeCode(seconds);
    const HRESULT hr = control_->PlayAtTime(&code, kCommandFlags, nullptr);
    if (FAILED(hr))
        return hr;
    // The jump is followed by the kept rate, so a seek during 2.0 playback goes on at 2.0.
    return control_->PlayForwards(rate_, kCommandFlags, nullptr);
}

HRESULT DVDPlayer::SetRate(double rate)
{
    if (!control_)
        return E_FAIL;
    const HRESULT hr = control_->PlayForwards(rate, kCommandFlags, nullptr);
    // Kept only once the navigator accepts it, because Seek sends this value again.
    if (SUCCEEDED(hr))
        rate_ = rate;
    return hr;
}

double DVDPlayer::GetPosition()
{
    CComPtr<IDvdInfo2> info = Info();
    DVD_PLAYBACK_LOCATION2 location = {};
    if (!info || FAILED(info->GetCurrentLocation(&location)))
        return 0;
    return TimeCodeSeconds(location.TimeCode);
}

double DVDPlayer::GetStopTime()
{
    return GetDuration();
}

double DVDPlayer::GetDuration()
{
    CComPtr<IDvdInfo2> info = Info();
    DVD_HMSF_TIMECODE total = {};
    ULONG flags = 0;
    if (!info || FAILED(info->GetTotalTitleTime(&total, &flags)))
        return 0;
    return TimeCodeSeconds(total);
}

bool DVDPlayer::BuildMenu(HMENU popup)
{
    CComPtr<IDvdInfo2> info = Info();
    if (!info || !popup)
        return false;
    MenuModel()->Update(info);
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_FTYPE;
    item.fType = MFT_MENUBARBREAK;
    SetMenuItemInfoW(popup, 0, TRUE, &item);
    return g_menuAppender && g_menuAppender(popup);
}

std::wstring DVDPlayer::GetDiscKey()
{
    CComPtr<IDvdInfo2> info = Info();
    CComPtr<IDvdState> state;
    ULONGLONG id = 0;
    if (!info || FAILED(info->GetState(&state)) || !state || FAILED(state->GetDiscID(&id)))
        return {};
    // Sixteen hex digits and the terminator fit; 0xFF becomes "FF", without leading zeros.
    wchar_t key[24] = {};
    swprintf(key, 24, L"%I64X", id);
    return key;
}

bool DVDPlayer::SavePosition(const std::wstring& key)
{
    CComPtr<IDvdInfo2> info = Info();
    CComPtr<IDvdState> state;
    if (key.empty() || !info || FAILED(info->GetState(&state)) || !state)
        return false;
    return DvdPositionFile::Default().Save(key, state);
}

// The current state is not restored or changed; it only tells the position file which class a
// stored state must have.
bool DVDPlayer::LoadPosition(const std::wstring& key)
{
    CComPtr<IDvdInfo2> info = Info();
    CComPtr<IDvdState> current;
    if (key.empty() || !info || FAILED(info->GetState(&current)) || !current)
        return false;
    CComPtr<IDvdState> stored;
    if (FAILED(DvdPositionFile::Default().Load(key, current, &stored)) || !stored)
        return false;
    return SUCCEEDED(control_->SetState(stored, kCommandFlags, nullptr));
}

bool DVDPlayer::DeletePosition(const std::wstring& key)
{
    CComPtr<IDvdInfo2> info = Info();
    CComPtr<IDvdState> state;
    if (key.empty() || !info || FAILED(info->GetState(&state)) || !state)
        return false;
    return DvdPositionFile::Default().Delete(key);
}

bool DVDPlayer::SaveOrDeletePosition()
{
    CComPtr<IDvdInfo2> info = Info();
    DVD_DOMAIN domain = {};
    if (!info || FAILED(info->GetCurrentDomain(&domain)))
        return false;
    // A 4 s title, or any menu whatever its length, takes the other path and loses its stored
    // position.
    if (domain == DVD_DOMAIN_Title && GetDuration() >= kShortestSavedTitle)
        return SavePosition(GetDiscKey());
    return DeleteDiscPosition();
}

bool DVDPlayer::DeleteDiscPosition()
{
    return DeletePosition(GetDiscKey());
}

bool DVDPlayer::RestoreDiscPosition()
{
    return LoadPosition(GetDiscKey());
}

}  // namespace OvMMPlayer::Player
