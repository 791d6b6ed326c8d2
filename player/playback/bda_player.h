// The player of ATSC digital television through the system's BDA filters:
// it builds the tuner graph itself, tunes by ATSC channel numbers, reports no
// timeline and scans the physical channels, naming each from the broadcast's
// virtual channel table.
#pragma once

#include "player/playback/player.h"

#include <strmif.h>
#include <tuner.h>

#include <string>
#include <vector>

struct TVChannel;
class TVScanResults;

namespace OvMMPlayer::Player {

inline constexpr UINT kMsgDigitalScanResult = 0x3702;
inline constexpr int kDigitalFirstChannel = 1;
inline constexpr int kDigitalLastChannel = 130;

class BDAPlayer : public Player {
public:
    BDAPlayer() = default;
    ~BDAPlayer() override;

    static LONG TypeId();
    bool IsTypeOf(LONG typeId) const override;
    void Close() override {}
    HRESULT Setup(bool autoplay) override;
    HRESULT Seek(double) override { return E_NOTIMPL; }
    HRESULT SetRate(double) override { return E_NOTIMPL; }
    double GetPosition() override { return 0; }
    double GetStopTime() override { return 0; }
    double GetDuration() override { return 0; }
    HRESULT AdjustAudioSwitcher() override;
    HRESULT OnSetupDone() override { return E_NOTIMPL; }

    HRESULT Open();
    HRESULT Tune(long frequency, long physical, long major, long minor, long modulation);
    // Tunes channels 1 to 130 while *cancel is 0 and posts each, filed in
    // the results, to the window.
    int ScanChannels(HWND window, TVScanResults& results, const volatile char* cancel);
    static void GetChannelRange(int* first, int* last);

    // The tuner's friendly name, read while the graph was built.
    const std::wstring& GetDeviceName() const { return deviceName_; }
    long GetCarrierFrequency() const { return frequency_; }
    long GetPhysicalChannel() const { return physical_; }
    long GetMajorChannel() const { return major_; }
    long GetMinorChannel() const { return minor_; }
    long GetModulation() const { return modulation_; }

    HRESULT CreateATSCTuneRequest(long frequency, long physical, long major, long minor, long modulation,
                                  IATSCChannelTuneRequest** request);
    // The body (after table_id and section_length) of the first section of
    // the table on the PSIP base PID that the filter serves.
    static HRESULT GetSectionTable(IBaseFilter* filter, BYTE tableId, std::vector<BYTE>& body, DWORD timeout);
    HRESULT ReadTable(BYTE tableId, std::vector<BYTE>& body, DWORD timeout);

private:
    HRESULT ConnectFilters(IBaseFilter* upstream, IBaseFilter* downstream);
    HRESULT ConnectNew(IBaseFilter* filter, IBaseFilter* other, bool otherIsUpstream);
    HRESULT LoadFilterFromCategory(const GUID& category, CComPtr<IBaseFilter>& filter, IBaseFilter* other,
                                   bool otherIsUpstream);
    HRESULT LoadFilterByDisplayName(const wchar_t* displayName, CComPtr<IBaseFilter>& filter, IBaseFilter* other,
                                    bool otherIsUpstream);
    HRESULT LoadNetworkProvider();
    HRESULT LoadDemux();

    CComPtr<ITuningSpace> tuningSpace_;
    CComPtr<IScanningTuner> scanningTuner_;
    CComPtr<ICreateDevEnum> deviceEnumerator_;
    CComPtr<IBaseFilter> networkProvider_;
    CComPtr<IBaseFilter> tuner_;
    CComPtr<IBaseFilter> receiver_;
    CComPtr<IBaseFilter> demux_;
    CComPtr<IBaseFilter> transportInfo_;
    long frequency_ = -1;
    long physical_ = -1;
    long minor_ = -1;
    long major_ = -1;
    long modulation_ = BDA_MOD_8VSB;
    std::wstring tuningSpaceName_ = L"ATSC";
    std::wstring deviceName_;
};

struct VirtualChannel;
// The record of one scanned physical channel; table is its virtual channel
// when one was read.
void FillDigitalChannel(TVChannel& record, bool cable, int physical, bool locked, long quality,
                        const VirtualChannel* table);

}  // namespace OvMMPlayer::Player
