#include "player/dialogs/settings/device_page.h"

#include "platform/atl/atlbase.h"

#include "framework/dshow/device_lists.h"
#include "framework/dshow/tv_device_fallback.h"
#include "framework/dshow/filter_create.h"
#include "framework/dshow/moniker_helpers.h"
#include "player/app/play_view.h"
#include "player/dialogs/settings/settings_pages_res.h"
#include "player/playback/tv_channel_store.h"
#include "player/playback/tv_tuning_dialog.h"
#include "player/settings/director.h"
#include "player/settings/pages/page_device.h"
#include "player/settings/values.h"

using OvMMPlayer::Option::PageDevice;
using OvMMPlayer::Option::ValueGroupBase;
using OvMMPlayer::Option::ValueString;

namespace {

enum : int {
    kBdaCombo = 1276,
    kWdmCombo = 1277,
    kBdaAdvanced = 1703,
    kWdmAdvanced = 1704,
    kChannelList = 1375,
    kCable = 1534,
    kTerrestrial = 1535,
    kScan = 1700,
    kRemove = 1702,
};

void Fill(CWnd* dialog, int combo, CStringArray& names, CStringArray& ids,
          const std::function<bool(CStringArray&, CStringArray&)>& list)
{
    dialog->SendDlgItemMessage(combo, CB_RESETCONTENT);
    names.RemoveAll();
    ids.RemoveAll();
    if (!list(names, ids))
        return;
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        dialog->SendDlgItemMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i].GetString()));
}

int FindId(const CStringArray& ids, const CString& wanted)
{
    for (INT_PTR i = 0; i < ids.GetSize(); ++i)
        if (ids[i] == wanted)
            return static_cast<int>(i);
    return -1;
}

}  // namespace

CDlgSettingDevice::CDlgSettingDevice()
    : PageDialog({{0x9000, 1719}, {0x9001, 1728}, {0x9002, 1729}, {0x9003, 1276}, {0x9004, 1277}, {0x9005, 1703},
                  {0x9006, 1704}, {0x9007, 1375}, {0x9008, 1534}, {0x9009, 1535}, {0x900A, 1700}, {0x900B, 1699},
                  {0x900C, 1701}, {0x900D, 1702}},
                 static_cast<UINT>(IDD_PAGE_DEVICE), nullptr),
      listTuners([](CStringArray& names, CStringArray& ids) { return FillBdaTunerList(names, ids); }),
      listCaptureDevices([](CStringArray& names, CStringArray& ids) { return FillVideoInputDeviceList(names, ids); }),
      hasInputPin(CaptureDeviceHasInputPin),
      runScan([this](CTVChannelListCtrl* list, CWnd* parent) {
          CPlayView* view = m_page && m_page->GetDirector() ? m_page->GetDirector()->GetPlayView() : nullptr;
          RunChannelScan(view, list, parent);
      })
{}

BOOL CDlgSettingDevice::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_channels.SubclassDlgItem(kChannelList, this);
    OvMMPlayer::Option::page_dialog::ShowPage(m_page);
    m_channels.InitColumns();
    auto* mode = ValueAt<ValueGroupBase>(PageDevice::kTvMode);
    FillChannelList(!mode || mode->GetSelected() == 0);
    return TRUE;
}

void CDlgSettingDevice::FillBdaDeviceCombo()
{
    if (!GetDlgItem(kBdaCombo))
        return;
    Fill(this, kBdaCombo, m_bdaNames, m_bdaIds, listTuners);
    auto* stored = ValueAt<ValueString>(PageDevice::kTvBdaDevice);
    int selected = stored ? FindId(m_bdaIds, stored->Get()) : -1;
    if (selected < 0 && m_bdaIds.GetSize() > 0)
        selected = 0;
    SendDlgItemMessage(kBdaCombo, CB_SETCURSEL, static_cast<WPARAM>(selected));
    GetDlgItem(kBdaAdvanced)->EnableWindow(selected >= 0);
    StoreProposal(kBdaCombo, PageDevice::kTvBdaDevice, m_bdaIds);
}

void CDlgSettingDevice::FillWdmDeviceCombo()
{
    if (!GetDlgItem(kWdmCombo))
        return;
    Fill(this, kWdmCombo, m_wdmNames, m_wdmIds, listCaptureDevices);
    auto* stored = ValueAt<ValueString>(PageDevice::kTvWdmDevice);
    int selected = stored ? FindId(m_wdmIds, stored->Get()) : -1;
    for (INT_PTR i = 0; selected < 0 && i < m_wdmIds.GetSize(); ++i)
        if (hasInputPin(m_wdmIds[i]))
            selected = static_cast<int>(i);
    SendDlgItemMessage(kWdmCombo, CB_SETCURSEL, static_cast<WPARAM>(selected));
    GetDlgItem(kWdmAdvanced)->EnableWindow(selected >= 0);
    StoreProposal(kWdmCombo, PageDevice::kTvWdmDevice, m_wdmIds);
}

void CDlgSettingDevice::StoreProposal(int combo, int valueIndex, const CStringArray& ids)
{
    // What is shown as chosen is stored while nothing is configured; a
    // configured device, even one not present now, is kept.
    auto* stored = ValueAt<ValueString>(valueIndex);
    if (stored && stored->Get().IsEmpty())
        Store(combo, valueIndex, ids);
}

void CDlgSettingDevice::Store(int combo, int valueIndex, const CStringArray& ids)
{
    auto* value = ValueAt<ValueString>(valueIndex);
    if (!value || !GetDlgItem(combo))
        return;
    const int selected = ComboSelection(combo);
    const CString id = selected >= 0 && selected < ids.GetSize() ? ids[selected] : CString();
    Changed(value, value->FromString(id));
}

void CDlgSettingDevice::StoreBdaChoice()
{
    Store(kBdaCombo, PageDevice::kTvBdaDevice, m_bdaIds);
}

void CDlgSettingDevice::StoreWdmChoice()
{
    Store(kWdmCombo, PageDevice::kTvWdmDevice, m_wdmIds);
}

void CDlgSettingDevice::OnRefresh()
{
    // Showing the page lists and proposes; a device that is not here any
    // more stays configured until the user picks another.
    FillBdaDeviceCombo();
    FillWdmDeviceCombo();
}

void CDlgSettingDevice::FillChannelList(bool cable)
{
    if (!m_channels.GetSafeHwnd())
        return;
    m_channels.DeleteAllItems();
    TVChannelArray channels;
    QueryTVChannels(cable, channels);
    for (INT_PTR i = 0; i < channels.GetSize(); ++i)
        m_channels.AddChannel(channels[i]);
}

void CDlgSettingDevice::OnMode(int member)
{
    if (auto* mode = ValueAt<ValueGroupBase>(PageDevice::kTvMode))
        Changed(mode, mode->Select(member));
    FillChannelList(member == 0);
}

BEGIN_MESSAGE_MAP(CDlgSettingDevice, OvMMPlayer::Option::PageDialog<CDialog>)
    ON_CBN_SELCHANGE(kBdaCombo, StoreBdaChoice)
    ON_CBN_SELCHANGE(kWdmCombo, StoreWdmChoice)
    ON_BN_CLICKED(kCable, OnCable)
    ON_BN_CLICKED(kTerrestrial, OnTerrestrial)
    ON_BN_CLICKED(kScan, OnScan)
    ON_BN_CLICKED(kRemove, OnRemove)
END_MESSAGE_MAP()
