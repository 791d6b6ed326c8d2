#include "player/dialogs/settings/play_page.h"

#include <shlobj.h>

#include <cstdio>

#include "framework/text/ui_text.h"
#include "platform/mfcwin/multimon.h"
#include "player/dialogs/codecs/filter_frame_res.h"
#include "player/dialogs/settings/settings_pages_res.h"
#include "player/settings/pages/page_play.h"
#include "player/settings/values.h"

using OvMMPlayer::Option::PagePlay;
using OvMMPlayer::Option::ValueBool;
using OvMMPlayer::Option::ValueGroupBase;
using OvMMPlayer::Option::ValueInt;
using OvMMPlayer::Option::ValueString;

namespace {

enum : int {
    kScreenSize = 1081,
    kPriority = 1005,
    kScreenSaver = 1082,
    kCorrectTempo = 1461,
    kHideCursor = 1462,
    kCodecFilter = 1574,
    kSeekTime = 1095,
    kSkip = 1699,
    kHistoryEdit = 1573,
    kHistorySpin = 1702,
    kDvdSystem = 1534,
    kDvdUser = 1535,
    kDvdFolder = 1279,
    kLangMenu = 1276,
    kLangAudio = 1277,
    kLangSubtitle = 1278,
    kMonitor = 1780,
    kMultiThread = 1280,
};
const int kShownAtStart[] = {1701, 1573, 1702, 1703, 1704, 1779, 1780};
constexpr int kWindowSizeCommands = 0x1609;
constexpr wchar_t kCurrentMonitor[] = L"##CURRENT_MONITOR##";

bool BrowseFolder(HWND owner, std::wstring& folder)
{
    if (!owner)
        return false;
    BROWSEINFOW info{};
    info.hwndOwner = owner;
    info.lpszTitle = L"Select Folder...";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE chosen = ::SHBrowseForFolderW(&info);
    if (!chosen)
        return false;
    wchar_t path[MAX_PATH] = {};
    const bool ok = ::SHGetPathFromIDListW(chosen, path) != FALSE;
    ::CoTaskMemFree(chosen);
    folder = path;
    return ok;
}

CString OnOff(bool on)
{
    return GetUiText(on ? L"//common/on" : L"//common/off");
}

}  // namespace

CDlgSettingPlay::CDlgSettingPlay()
    : PageDialog({{0x2100, 1085}, {0x2101, 1086}, {0x2102, 1081}, {0x2103, 1087}, {0x2104, 1005}, {0x2105, 1082},
                  {0x2106, 1092}, {0x2107, 1574}, {0x2108, 1095}, {0x2109, 1699}, {0x210A, 1461}, {0x210B, 1462},
                  {0x210C, 1701}, {0x210D, 1573}, {0x210E, 1702}, {0x210F, 1703}, {0x2110, 1704}, {0x2111, 1094},
                  {0x2112, 1534}, {0x2113, 1535}, {0x2114, 1715}, {0x2115, 1279}, {0x2116, 1716}, {0x2117, 1276},
                  {0x2118, 1717}, {0x2119, 1277}, {0x211A, 1718}, {0x211B, 1278}, {0x211C, 1779}, {0x211D, 1780},
                  {0x211E, 1089}, {0x211F, 1280}},
                 static_cast<UINT>(IDD_PAGE_PLAY), nullptr),
      runModal([](CDialog& dialog) { return dialog.DoModal(); }),
      chooseFolder([this](std::wstring& folder) { return BrowseFolder(m_hWnd, folder); })
{}

CDlgSettingPlay::~CDlgSettingPlay() = default;

OvMMPlayer::Option::PageHandler* CDlgSettingPlay::GetSubHandler(int pageIndex)
{
    switch (pageIndex) {
    case 5: return &m_codecFilter;
    case 10: return &m_seekTime;
    case 11: return &m_skip;
    default: return nullptr;
    }
}

BOOL CDlgSettingPlay::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int id : kShownAtStart)
        if (CWnd* control = GetDlgItem(id)) {
            control->ShowWindow(SW_SHOW);
            control->EnableWindow(TRUE);
        }
    SendDlgItemMessage(kHistorySpin, UDM_SETRANGE32, 0, PagePlay::kMaxHistoryNum);
    if (m_page) {
        FillLanguageLists();
        OvMMPlayer::Option::page_dialog::ShowPage(m_page);
    }
    return TRUE;
}

void CDlgSettingPlay::FillLanguageLists()
{
    auto* play = dynamic_cast<PagePlay*>(m_page);
    if (!play)
        return;
    OvMMPlayer::Option::LocaleNames& locales = play->GetLocaleNames();
    const CString systemDefault = GetUiText(L"//common/system_default");
    for (int id : {kLangMenu, kLangAudio, kLangSubtitle}) {
        const LRESULT selected = SendDlgItemMessage(id, CB_GETCURSEL);
        SendDlgItemMessage(id, CB_RESETCONTENT);
        SendDlgItemMessage(id, CB_SETITEMDATA,
                           SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(systemDefault.GetString())), 0);
        for (int i = 0; i < locales.GetCount(); ++i) {
            const LRESULT at = SendDlgItemMessage(id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(locales.GetName(i).c_str()));
            SendDlgItemMessage(id, CB_SETITEMDATA, at, locales.GetLocale(i));
        }
        SendDlgItemMessage(id, CB_SETCURSEL, selected);
    }
}

std::vector<std::wstring> CDlgSettingPlay::MonitorNames()
{
    return CMonitors().GetDeviceNames();
}

void CDlgSettingPlay::RefreshMonitorList()
{
    const std::vector<std::wstring> names = MonitorNames();
    if (SendDlgItemMessage(kMonitor, CB_GETCOUNT) != static_cast<LRESULT>(names.size() + 1)) {
        SendDlgItemMessage(kMonitor, CB_RESETCONTENT);
        const CString current = GetUiText(L"//option/play/fullscreen_monitor/current_monitor");
        SendDlgItemMessage(kMonitor, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(current.GetString()));
        for (const std::wstring& name : names)
            SendDlgItemMessage(kMonitor, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    int selected = 0;
    if (auto* value = ValueAt<ValueString>(PagePlay::kFullScreenMonitor))
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == static_cast<const wchar_t*>(value->Get()))
                selected = static_cast<int>(i) + 1;
    SendDlgItemMessage(kMonitor, CB_SETCURSEL, static_cast<WPARAM>(selected));
}

LRESULT CDlgSettingPlay::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: return 0;
    case WM_SHOWWINDOW: {
        const LRESULT result = PageDialog::WindowProc(message, wParam, lParam);
        PostMessage(kMsgRefreshMonitors, wParam);
        return result;
    }
    case kMsgRefreshMonitors:
        if (wParam)
            RefreshMonitorList();
        return 0;
    case WM_VSCROLL:
        if (reinterpret_cast<HWND>(lParam) == ::GetDlgItem(m_hWnd, kHistorySpin))
            OnHistorySpin();
        break;
    default: break;
    }
    return PageDialog::WindowProc(message, wParam, lParam);
}

BOOL CDlgSettingPlay::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (code == BN_CLICKED) {
        switch (id) {
        case kScreenSaver:
        case kHideCursor:
        case kCorrectTempo: OnFlag(id); return TRUE;
        case kDvdSystem: OnDvdLocation(0); return TRUE;
        case kDvdUser: OnDvdLocation(1); return TRUE;
        case kDvdFolder: OnChooseFolder(); return TRUE;
        case kSeekTime: runModal(m_seekTime); return TRUE;
        case kSkip: runModal(m_skip); return TRUE;
        case kCodecFilter: ShowCodecFilterFrame(); return TRUE;
        default: break;
        }
    } else if (code == CBN_SELCHANGE) {
        switch (id) {
        case kScreenSize: OnScreenSize(); return TRUE;
        case kPriority: OnPriority(); return TRUE;
        case kLangMenu:
        case kLangAudio:
        case kLangSubtitle: OnLanguage(id); return TRUE;
        case kMonitor: OnMonitor(); return TRUE;
        case kMultiThread:
            if (auto* value = ValueAt<ValueInt>(PagePlay::kMultiThreadDecodMethod))
                Changed(value, value->Set(ComboSelection(id)));
            return TRUE;
        default: break;
        }
    }
    return PageDialog::OnCommand(wParam, lParam);
}

void CDlgSettingPlay::ShowCodecFilterFrame()
{
    if (!m_codecFilterFrame.GetSafeHwnd() && !m_codecFilterFrame.Create(IDD_FILTER_FRAME, this))
        return;
    m_codecFilterFrame.ShowWindow(SW_SHOW);
}

void CDlgSettingPlay::OnScreenSize()
{
    auto* value = ValueOf<ValueInt>(kScreenSize);
    if (!value || !value->Set(ComboSelection(kScreenSize)))
        return;
    Changed(value, true);
    m_page->ShowCommandMessage(kWindowSizeCommands + value->Get());
}

void CDlgSettingPlay::OnPriority()
{
    auto* value = ValueOf<ValueInt>(kPriority);
    if (!value)
        return;
    Changed(value, value->Set(ComboSelection(kPriority)));
    static const wchar_t* const kLevels[] = {L"//common/task_priority/below_normal", L"//common/task_priority/normal",
                                             L"//common/task_priority/high", L"//common/task_priority/realtime"};
    const int level = value->Get();
    CString text = GetUiText(L"//common/task_priority") + L" : ";
    if (level >= 0 && level < 4)
        text += GetUiText(kLevels[level]);
    m_page->ShowOsdMessage(text);
}

void CDlgSettingPlay::OnFlag(int id)
{
    auto* value = ValueOf<ValueBool>(id);
    if (!value)
        return;
    Changed(value, value->Set(IsChecked(id)));
    if (id == kCorrectTempo)
        return;
    CString text;
    text.Format(L"%s : %s",
                GetUiText(id == kScreenSaver ? L"//common/prohibit_screensaver" : L"//common/hide_cursor").GetString(),
                OnOff(value->Get()).GetString());
    m_page->ShowOsdMessage(text);
}

void CDlgSettingPlay::OnHistorySpin()
{
    auto* value = ValueAt<ValueInt>(PagePlay::kHistoryNum);
    if (!value)
        return;
    int position = static_cast<int>(SendDlgItemMessage(kHistorySpin, UDM_GETPOS32));
    if (position > PagePlay::kMaxHistoryNum)
        position = PagePlay::kMaxHistoryNum;
    Changed(value, value->Set(position));
}

void CDlgSettingPlay::OnDvdLocation(int member)
{
    if (auto* value = ValueAt<ValueGroupBase>(PagePlay::kDVDLocation))
        Changed(value, value->Select(member));
}

void CDlgSettingPlay::OnChooseFolder()
{
    auto* value = ValueAt<ValueString>(PagePlay::kDVDLocationUser);
    std::wstring folder;
    if (value && chooseFolder(folder))
        Changed(value, value->FromString(folder.c_str()));
}

void CDlgSettingPlay::OnLanguage(int id)
{
    auto* value = ValueOf<ValueInt>(id);
    const LRESULT selected = SendDlgItemMessage(id, CB_GETCURSEL);
    if (!value || selected < 0)
        return;
    Changed(value, value->Set(static_cast<int>(SendDlgItemMessage(id, CB_GETITEMDATA, selected))));
}

void CDlgSettingPlay::OnMonitor()
{
    auto* value = ValueAt<ValueString>(PagePlay::kFullScreenMonitor);
    const int selected = ComboSelection(kMonitor);
    if (!value || selected < 0)
        return;
    std::wstring name = kCurrentMonitor;
    if (selected > 0) {
        const std::vector<std::wstring> names = MonitorNames();
        if (selected - 1 >= static_cast<int>(names.size()))
            return;
        name = names[selected - 1];
    }
    // Read when full screen starts: saved, not applied.
    if (value->FromString(name.c_str()))
        m_page->SaveValue(value);
}
