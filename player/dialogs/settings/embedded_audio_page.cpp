#include "player/dialogs/settings/embedded_audio_page.h"

#include <algorithm>

#include "framework/dshow/device_lists.h"
#include "framework/threading/singleton.h"
#include "framework/text/ui_text.h"
#include "player/dialogs/settings/audio_pages_res.h"
#include "player/dialogs/settings/renderer_combo.h"
#include "player/settings/pages/page_set_audio_codec.h"
#include "player/settings/values.h"

using OvMMPlayer::Option::PageSetAudioCodec;
using OvMMPlayer::Option::Value;
using OvMMPlayer::Option::ValueBool;
using OvMMPlayer::Option::ValueInt;
using OvMMPlayer::Option::ValueRange;
using OvMMPlayer::Option::ValueString;

namespace {

enum : int { kDeviceList = 1451 };
const int kLists[] = {1432, 1433, 1434, 1435, 1436, 1437};
const int kChecks[] = {1729, 1426, 1447, 1448, 1442, 1449, 1427};
const int kSliders[] = {1763, 1764, 1765};
const int kResets[] = {1699, 1700, 1701};

template <size_t N>
int IndexIn(const int (&ids)[N], int id)
{
    const auto found = std::find(std::begin(ids), std::end(ids), id);
    return found == std::end(ids) ? -1 : static_cast<int>(found - std::begin(ids));
}

}  // namespace

CDlgSetEmbeddedAudioCodec::CDlgSetEmbeddedAudioCodec(CWnd* parent)
    : PageDialog({{0x2E00, 0},     {0x2E01, 1428}, {0x2E02, 1429}, {0x2E03, 1729}, {0x2E04, 1747}, {0x2E05, 1430},
                  {0x2E06, 1431}, {0x2E07, 1432}, {0x2E08, 1433}, {0x2E09, 1434}, {0x2E0A, 1435}, {0x2E0B, 1436},
                  {0x2E0C, 1437}, {0x2E0D, 1763}, {0x2E0E, 1764}, {0x2E0F, 1765}, {0x2E10, 1441}, {0x2E11, 1444},
                  {0x2E12, 1446}, {0x2E13, 1427}, {0x2E14, 1440}, {0x2E15, 1426}, {0x2E16, 1447}, {0x2E17, 1448},
                  {0x2E18, 1442}, {0x2E19, 1449}, {0x2E1A, 1439}, {0x2E1B, 1451}},
                 L"setaudio", static_cast<UINT>(IDD_SET_EMBEDDED_AUDIO), parent)
{}

void CDlgSetEmbeddedAudioCodec::FillLists()
{
    ApplySkin(nullptr);
    Singleton<AudioRendererList>::Instance()->Refresh();
    FillDeviceList();
}

void CDlgSetEmbeddedAudioCodec::OnRefresh()
{
    Singleton<AudioRendererList>::Instance()->Refresh();
    FillDeviceList();
}

void CDlgSetEmbeddedAudioCodec::FillDeviceList()
{
    auto* device = ValueAt<ValueString>(PageSetAudioCodec::kPassThroughOutputDevice);
    audio_renderer_combo::Fill(GetSafeHwnd() ? GetDlgItem(kDeviceList) : nullptr, m_deviceNames,
                               GetUiText(L"//common/pass_through_use_default_device"),
                               device ? device->Get() : CString());
}

LRESULT CDlgSetEmbeddedAudioCodec::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HSCROLL && lParam) {
        OnVolume(::GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
        return 0;
    }
    return PageDialog::WindowProc(message, wParam, lParam);
}

void CDlgSetEmbeddedAudioCodec::OnVolume(int slider)
{
    auto* volume = IndexIn(kSliders, slider) >= 0 ? ValueOf<ValueRange>(slider) : nullptr;
    if (!volume)
        return;
    const int position = static_cast<int>(SendDlgItemMessage(slider, TBM_GETPOS));
    Changed(volume, volume->SetPos(std::clamp(position, 0, 300)));
}

BOOL CDlgSetEmbeddedAudioCodec::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (!m_page || !GetDlgItem(id))
        return PageDialog::OnCommand(wParam, lParam);
    if (code == CBN_SELCHANGE && IndexIn(kLists, id) >= 0) {
        if (auto* value = ValueOf<ValueInt>(id))
            Changed(value, value->Set(ComboSelection(id)));
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == kDeviceList) {
        auto* device = ValueAt<ValueString>(PageSetAudioCodec::kPassThroughOutputDevice);
        CString name;
        if (device && audio_renderer_combo::SelectedName(GetDlgItem(id), m_deviceNames, name))
            Changed(device, device->FromString(name));
        return TRUE;
    }
    if (code != BN_CLICKED)
        return PageDialog::OnCommand(wParam, lParam);
    if (IndexIn(kChecks, id) >= 0) {
        if (auto* flag = ValueOf<ValueBool>(id)) {
            flag->Toggle();
            Changed(flag, true);
        }
        return TRUE;
    }
    if (const int reset = IndexIn(kResets, id); reset >= 0) {
        const int index = PageSetAudioCodec::kVolumeCenter + reset;
        if (Value* volume = m_page->GetValue(index); volume && m_page->ResetValue(index))
            Changed(volume, true);
        return TRUE;
    }
    return PageDialog::OnCommand(wParam, lParam);
}
