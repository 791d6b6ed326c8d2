// The player of a WDM capture device (an analog TV card): the device's graph
// is built by the player, analog channels are tuned through the device's TV
// tuner, and the tuner's channel range can be scanned. Live: no timeline.
#pragma once

#include "player/playback/player.h"

#include <strmif.h>

#include <string>

class TVScanResults;

namespace OvMMPlayer::Player {

inline constexpr UINT kMsgAnalogScanResult = 0x3703;

class WDMPlayer : public Player {
public:
    WDMPlayer() = default;
    ~WDMPlayer() override;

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

    void SetDeviceNames(const std::wstring& video, const std::wstring& audio);
    HRESULT BuildGraph();
    HRESULT SetChannel(int channel, int videoSub, int audioSub);
    bool GetChannelRange(long* minimum, long* maximum);
    // Tunes every channel of the range while *cancel is 0 and posts each,
    // filed in the results, to the window.
    HRESULT ScanChannels(HWND window, TVScanResults& results, const volatile char* cancel);

    const std::wstring& GetDeviceName() const { return videoDevice_; }
    // The device's friendly name, read while the graph was built.
    const std::wstring& GetFriendlyName() const { return friendlyName_; }
    bool HasTuner() const { return tuner_ != nullptr; }
    bool HasCrossbar() const { return crossbar_ != nullptr; }
    bool DeliversAudio() const { return audioSource_ != nullptr; }

private:
    HRESULT PrepareTuner();

    std::wstring videoDevice_;
    std::wstring audioDevice_;
    std::wstring friendlyName_;
    CComPtr<ICaptureGraphBuilder2> builder_;
    CComPtr<IBaseFilter> device_;
    CComPtr<IBaseFilter> audioSource_;
    CComPtr<IAMStreamConfig> captureConfig_;
    CComPtr<IAMStreamConfig> previewConfig_;
    CComPtr<IAMStreamConfig> audioConfig_;
    CComPtr<IAMCrossbar> crossbar_;
    CComPtr<IAMTVTuner> tuner_;
    long countryCode_ = 82;
};

// The Device page's "TvMode" value has its first member (cable) selected.
bool IsCableTvMode();

}  // namespace OvMMPlayer::Player
