// The player window's commands to the player, its keys, its context menu and
// its handling of the player's reports.
#include "overlay/view/xelo_view.h"

#include "framework/text/plain_text.h"
#include "overlay/client/player_app.h"
#include "overlay/d3dui/d3d_button.h"
#include "overlay/d3dui/d3d_framework.h"
#include "overlay/d3dui/d3d_slider.h"
#include "overlay/d3dui/d3d_static.h"
#include "overlay/d3dui/d3d_tree_lock.h"
#include "overlay/link/send_to_player.h"
#include "overlay/link/xml_client.h"
#include "overlay/settings/xos_option.h"
#include "overlay/skin/overlay_skin.h"
#include "overlay/texts/overlay_texts.h"
#include "overlay/view/content_mouse.h"
#include "overlay/view/xos_option_dlg.h"
#include "overlay/view/xos_url_dlg.h"

#include <algorithm>
#include <cstdlib>

using KW::System::Threading::Sync::ScopedLock;

bool XeloView::SendText(const std::wstring& element)
{
    KW::System::Net::XMLClientBase* link = owner_ ? owner_->Link() : nullptr;
    if (!link)
        return false;
    std::string bytes = WideToUtf8(element);
    return link->SendBytes(bytes.data(), static_cast<int>(bytes.size()));
}

bool XeloView::SendFormatted(const wchar_t* format, const std::wstring& value)
{
    if (value.empty())
        return false;
    return SendText(FormatElement(format, value.c_str()));
}

bool XeloView::Seek(int seconds)
{
    return SendText(FormatElement(L"<seek value='%d'/>", seconds));
}

bool XeloView::SetVolume(int value)
{
    if (volume_ && value != volume_->Position())
        volume_->SetPos(value);
    return SendText(FormatElement(L"<volume value='%d'/>", value));
}

bool XeloView::SendSubtitleShow(bool show)
{
    return SendText(show ? L"<subtitle show='true'/>" : L"<subtitle show='false'/>");
}

bool XeloView::SendSubtitleSize(int step)
{
    return SendText(step > 0 ? L"<subtitle size='increase'/>" : L"<subtitle size='decrease'/>");
}

bool XeloView::SendSubtitleTiming(int step)
{
    return SendText(step > 0 ? L"<subtitle timing='fast'/>" : L"<subtitle timing='slow'/>");
}

bool XeloView::SendOpenFile(const std::wstring& path)
{
    return SendFormatted(L"<open type='file' src=\"%s\"/>", path);
}

bool XeloView::SendOpenSubtitle(const std::wstring& path)
{
    return SendFormatted(L"<open_subtitle src=\"%s\"/>", path);
}

bool XeloView::SendOpenUrl(const std::wstring& address)
{
    return SendFormatted(L"<open type='url' src=\"%s\"/>", address);
}

int XeloView::OnKeyDown(UINT key, UINT, UINT)
{
    if (!video_.IsWindowVisible() || !video_.VideoWidth() || !video_.VideoHeight())
        return 0;
    switch (key) {
    case VK_SPACE:
        Pause();
        return 1;
    case VK_LEFT:
        if (seek_)
            Seek(std::max(seek_->Position() - 5, 0));
        return 1;
    case VK_RIGHT:
        if (seek_)
            Seek(seek_->Position() + 5);
        return 1;
    case '0': Zoom(100); return 0;
    case '1':
        video_.Osd().ShowMessage(GetOverlayText(0x200053A0).c_str());
        Zoom(50);
        return 0;
    case '2':
        video_.Osd().ShowMessage(GetOverlayText(0x200053A1).c_str());
        Zoom(100);
        return 0;
    case '3': Zoom(150); return 0;
    case '4': Zoom(200); return 0;
    default: return 0;
    }
}

int XeloView::OnCommand(int id, int code, bool bubble)
{
    D3DFramework* framework = GetD3DFramework();
    switch (id) {
    case kCmdOpenFile: ShowOpenFileDialog(); break;
    case kCmdOpenUrl:
        if (urlDlg_ && framework)
            urlDlg_->DoModal(&framework->ModalStack());
        break;
    case kCmdOpenSubtitle: ShowOpenSubtitleDialog(); break;
    case kCmdOpenBda: SendText(L"<open type='bda'/>"); break;
    case kCmdOpenWdm: SendText(L"<open type='wdm'/>"); break;
    case 21390:
    case 21391: break;
    case kCmdToggleFrame: ToggleFrame(); break;
    case kCmdFitToVideo: FitToVideo(); break;
    case kCmdSettings: ShowOptionsDialog(); break;
    case kCmdClose: Stop(); break;
    case kCmdPlayPause:
        if (playState_ == 2)
            Pause();
        else if (playState_ == 3)
            Play();
        break;
    case kCmdStop: SendText(L"<stop/>"); break;
    case kCmdSubtitleShow:
        if (settings_) {
            bool show = !settings_->GetShowSubtitle();
            settings_->SetShowSubtitle(show);
            SendSubtitleShow(show);
        }
        break;
    case kCmdSubtitleBigger: SendSubtitleSize(2); break;
    case kCmdSubtitleSmaller: SendSubtitleSize(-2); break;
    case kCmdSubtitleFaster: SendSubtitleTiming(1); break;
    case kCmdSubtitleSlower: SendSubtitleTiming(-1); break;
    case kCmdExit:
    case kCmdExit2:
        Stop();
        if (owner_)
            owner_->ToggleOverlay();
        break;
    case kFileDialogId:
        if (code == kOpenFileNotification)
            SendOpenFile(fileDialog_.resultPath);
        else if (code == kOpenSubtitleNotification)
            SendOpenSubtitle(fileDialog_.resultPath);
        break;
    case kCmdUrlDialog:
        if (code == kDialogOk && urlDlg_)
            SendOpenUrl(urlDlg_->GetChosenAddress());
        break;
    case kWheelCommand:
        ChangeVolumeBy(code < 0 ? 1 : -1);
        break;
    default:
        if (bubble && parent_)
            parent_->OnCommand(id, code, bubble);
        break;
    }
    return 1;
}

namespace {

enum : int { kSubMenuRow = 4386, kSkippedRow = 4387, kItemRow = 4388, kSeparatorRow = 4389 };

struct MenuRow {
    int kind;
    int command;
    int text;
};

const MenuRow kMainMenu[] = {
    {kItemRow, kCmdOpenFile, 0x20005388},   {kSeparatorRow, 0, 0},
    {kSubMenuRow, 21380, 0x20005384},       {kItemRow, kCmdClose, 0x20005393},
    {kSeparatorRow, 0, 0},                  {kSubMenuRow, 21381, 0x20005385},
    {kSubMenuRow, 21382, 0x20005386},       {kSeparatorRow, 0, 0},
    {kItemRow, kCmdSettings, 0x20005392},   {kSkippedRow, 21383, 0x20005387},
    {kSeparatorRow, 0, 0},                  {kItemRow, kCmdFitToVideo, 0x20005391},
    {kItemRow, kCmdToggleFrame, 0x20005390}, {kSeparatorRow, 0, 0},
    {kItemRow, kCmdExit2, 0x2000539C},      {0, 0, 0},
};
const MenuRow kOpenMenu[] = {
    {kItemRow, kCmdOpenFile, 0x20005388}, {kItemRow, kCmdOpenUrl, 0x20005389},
    {kSeparatorRow, 0, 0},                {kItemRow, kCmdOpenSubtitle, 0x2000538B},
    {kSeparatorRow, 0, 0},                {kItemRow, kCmdOpenBda, 0x2000538C},
    {kItemRow, kCmdOpenWdm, 0x2000538D},  {0, 0, 0},
};
const MenuRow kPlaybackMenu[] = {
    {kItemRow, kCmdPlayPause, 0x20005394}, {kItemRow, kCmdStop, 0x20005395}, {0, 0, 0}};
const MenuRow kSubtitleMenu[] = {
    {kItemRow, kCmdSubtitleShow, 0x20005396},   {kSeparatorRow, 0, 0},
    {kItemRow, kCmdSubtitleBigger, 0x20005397}, {kItemRow, kCmdSubtitleSmaller, 0x20005398},
    {kSeparatorRow, 0, 0},                      {kItemRow, kCmdSubtitleFaster, 0x20005399},
    {kItemRow, kCmdSubtitleSlower, 0x2000539A}, {0, 0, 0},
};

const MenuRow* TableOf(int table)
{
    switch (table) {
    case 21379: return kMainMenu;
    case 21380: return kOpenMenu;
    case 21381: return kPlaybackMenu;
    case 21382: return kSubtitleMenu;
    default: return nullptr;
    }
}

}  // namespace

bool XeloView::BuildTable(D3DMenu* menu, int table)
{
    const MenuRow* rows = TableOf(table);
    if (!rows)
        return false;
    bool subtitles = settings_ && settings_->GetShowSubtitle();
    for (const MenuRow* row = rows; row->kind; ++row) {
        if (row->kind == kSubMenuRow) {
            D3DMenu* sub = D3DMenu::CreatePopup(menu);
            if (!sub)
                return false;
            if (!BuildTable(sub, row->command) ||
                !menu->AppendItem(GetOverlayText(row->text).c_str(), kMenuSubMenu, reinterpret_cast<intptr_t>(sub))) {
                delete sub;
                return false;
            }
        } else if (row->kind == kSeparatorRow) {
            if (!menu->AppendItem(nullptr, kMenuSeparator, 0))
                return false;
        } else if (row->kind == kItemRow) {
            UINT32 flags = kMenuPlain;
            int text = row->text;
            if (row->command == kCmdToggleFrame) {
                if (!settings_)
                    flags = kMenuPlain | kMenuDisabled;
                else
                    text = settings_->GetKeepFrame() ? 0x200053B1 : 0x200053B0;
            } else if (row->command == kCmdSubtitleShow) {
                flags = !settings_ ? kMenuPlain | kMenuDisabled : subtitles ? kMenuPlain | kMenuChecked : kMenuPlain;
            } else if (row->command >= kCmdSubtitleBigger && row->command <= kCmdExit) {
                flags = subtitles ? kMenuPlain : kMenuPlain | kMenuDisabled;
            }
            if (!menu->AppendItem(GetOverlayText(text).c_str(), flags, row->command))
                return false;
        }
    }
    return true;
}

bool XeloView::BuildContextMenu()
{
    return BuildTable(&menu_, 21379);
}

bool XeloView::OpenContextMenu(POINT at)
{
    menu_.RemoveAllItems();
    if (!BuildContextMenu())
        return false;
    return menu_.TrackPopup(this, &at);
}

namespace {

std::wstring Upper(std::wstring text)
{
    for (wchar_t& c : text)
        c = towupper(c);
    return text;
}

int LeadingNumber(const std::wstring& text)
{
    return static_cast<int>(wcstol(text.c_str(), nullptr, 10));
}

std::wstring FilePart(const std::wstring& path)
{
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

}  // namespace

void XeloView::ShowTime(int duration, int current)
{
    if (!time_)
        return;
    wchar_t text[64];
    swprintf(text, 64, L"%02d:%02d:%02d/%02d:%02d:%02d", current / 3600, current % 3600 / 60, current % 60,
             duration / 3600, duration % 3600 / 60, duration % 60);
    time_->SetText(text);
}

void XeloView::OnPlayerElement(const KW::System::Net::XMLElement& element)
{
    {
        ScopedTreeLock tree;  // the caption and times are drawn meanwhile
        ApplyElement(element);
    }
    // The script takes the tree lock itself, after its own.
    RunOutsideTreeLock([] {
        if (XOSScriptManager* scripts = OverlayScriptManager())
            scripts->CallFunction(L"ResetButtons");
    });
    ScopedTreeLock tree;
    ShowByPlayState();
}

void XeloView::ApplyElement(const KW::System::Net::XMLElement& element)
{
    std::wstring name = Lower(FromUtf8(element.name));
    auto attribute = [&](const char* key) { return FromUtf8(element.GetAttribute(key)); };
    if (name == L"openning") {
        std::wstring type = attribute("type"), src = attribute("src");
        std::wstring shown = type == L"file" ? FilePart(src) : type == L"url" ? src : Upper(type);
        loading_.SetText((L"Loading... " + shown).c_str());
        playState_ = 1;
    } else if (name == L"open") {
        if (attribute("result") == L"false")
            playState_ = 4;
    } else if (name == L"play") {
        video_.SetLetterboxDirty();
        std::wstring src = attribute("src");
        if (attribute("type") == L"file" && settings_) {
            size_t slash = src.find_last_of(L"\\/");
            settings_->SetLastFolder(slash == std::wstring::npos ? std::wstring() : src.substr(0, slash));
        }
    } else if (name == L"status") {
        std::wstring type = Lower(attribute("type"));
        playState_ = type == L"running" ? 2 : type == L"paused" ? 3 : type == L"stopped" ? 4 : 0;
    } else if (name == L"position") {
        if (seek_) {
            int start = LeadingNumber(attribute("start")), stop = LeadingNumber(attribute("stop"));
            int current = LeadingNumber(attribute("current")), duration = LeadingNumber(attribute("duration"));
            seek_->minimum = start;
            seek_->maximum = duration;
            seek_->SetPos(current);
            seek_->SetEndPos(stop);
            ShowTime(duration, current);
        }
    } else if (name == L"volume") {
        if (volume_)
            volume_->SetPos(LeadingNumber(attribute("value")));
    } else if (name == L"mute") {
        if (auto* mute = dynamic_cast<D3DCheckButton*>(FindOverlayItem(L"mute")))
            mute->state = LeadingNumber(attribute("value")) ? D3DCheckButton::kChecked : D3DCheckButton::kUnchecked;
    } else if (name == L"caption") {
        SetCaption(attribute("title").c_str());
    } else if (name == L"subtitle") {
        std::wstring show = attribute("show");
        if (!show.empty() && settings_)
            settings_->SetShowSubtitle(Lower(show) == L"true");
    } else if (name == L"togglekey") {
        if (settings_) {
            ScopedLock lock(*settings_);
            settings_->toggleKey = static_cast<UINT32>(LeadingNumber(attribute("value")));
        }
    }
}

void XeloView::ShowByPlayState()
{
    switch (playState_) {
    case 1:
        logo_.Hide();
        video_.Hide();
        loading_.Show();
        break;
    case 4:
        logo_.Show();
        video_.Hide();
        loading_.Hide();
        if (seek_ && seek_->IsWindowEnabled())
            seek_->SetStyle(seek_->Style() | kDisabled);
        break;
    default:
        logo_.Hide();
        loading_.Hide();
        video_.Show();
        if (seek_ && !seek_->IsWindowEnabled())
            seek_->SetStyle(seek_->Style() & ~kDisabled);
        break;
    }
}
