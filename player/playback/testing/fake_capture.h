// A capture device for the capture player's tests: a filter with capture and
// preview video pins, an audio pin and a VBI pin (each naming its category
// and answering IAMStreamConfig), and an analog input fed by a TV tuner that
// the device brings into the graph it joins. Reached by a device moniker
// under a category of the test's own.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace PlaybackTest {

class DeviceEntry;

extern const CLSID CLSID_FakeCaptureDevice;

// What the devices of this process did, and how they answer.
struct CaptureLog {
    long minChannel = 2;
    long maxChannel = 69;
    bool withTuner = true;
    bool withAudio = true;
    bool previewFirst = false;  // the preview pin before the capture pin
    std::mutex lock;
    std::vector<std::wstring> tunerCalls;  // "mode 1", "country 82", "channel 5 -1 -1"
    std::vector<std::wstring> Calls()
    {
        std::lock_guard<std::mutex> guard(lock);
        return tunerCalls;
    }
    void Add(std::wstring call)
    {
        std::lock_guard<std::mutex> guard(lock);
        tunerCalls.push_back(std::move(call));
    }
};
CaptureLog& GetCaptureLog();

// Registers the device class and its moniker while it lives, under the tests'
// own category or a system one (CLSID_VideoInputDeviceCategory: a camera or TV
// card the system lists); one registration at a time.
class CaptureDeviceRegistration {
public:
    explicit CaptureDeviceRegistration(const wchar_t* friendlyName = L"Fake Capture");
    CaptureDeviceRegistration(const wchar_t* friendlyName, const GUID& category);
    ~CaptureDeviceRegistration();
    const std::wstring& DisplayName() const { return displayName_; }
    bool Registered() const { return registered_; }

private:
    std::unique_ptr<DeviceEntry> entry_;
    std::wstring displayName_;
    DWORD cookie_ = 0;
    bool registered_ = false;
};

// The names of the device's output pins that are connected, in pin order.
std::vector<std::wstring> ConnectedOutputs(IBaseFilter* device);

}  // namespace PlaybackTest
