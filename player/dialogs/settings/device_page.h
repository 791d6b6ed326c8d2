#pragma once
// The Device page: the digital tuner and the capture device the TV players
// use, the TV mode, the stored channels of that mode, the scan and removal.
#include <functional>

#include "platform/mfc/afxcoll.h"
#include "player/dialogs/settings/page_dialog.h"
#include "player/playback/tv_channel_list.h"

class CDlgSettingDevice : public OvMMPlayer::Option::PageDialog<CDialog> {
public:
    CDlgSettingDevice();

    // Fill the lists and select the configured device, else a fallback
    // (the first tuner; the first capture device with an input pin), which
    // is stored while nothing is configured. A configured device is changed
    // only by the user's choice or a caller's Store.
    void FillBdaDeviceCombo();
    void FillWdmDeviceCombo();
    void StoreBdaChoice();
    void StoreWdmChoice();
    void FillChannelList(bool cable);
    CTVChannelListCtrl& GetChannelList() { return m_channels; }

    void OnRefresh() override;

    // The system's enumerators and the device test; tests give fakes.
    std::function<bool(CStringArray&, CStringArray&)> listTuners;
    std::function<bool(CStringArray&, CStringArray&)> listCaptureDevices;
    std::function<bool(const wchar_t*)> hasInputPin;
    std::function<void(CTVChannelListCtrl*, CWnd*)> runScan;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnCable() { OnMode(0); }
    afx_msg void OnTerrestrial() { OnMode(1); }
    afx_msg void OnScan() { runScan(&m_channels, this); }
    afx_msg void OnRemove() { m_channels.DeleteSelected(); }
    DECLARE_MESSAGE_MAP()

private:
    void Store(int combo, int valueIndex, const CStringArray& ids);
    void StoreProposal(int combo, int valueIndex, const CStringArray& ids);
    void OnMode(int member);

    CStringArray m_bdaNames, m_bdaIds, m_wdmNames, m_wdmIds;
    CTVChannelListCtrl m_channels;
};
