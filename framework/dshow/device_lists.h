// Audio renderers, digital TV tuners and video inputs as the system device
// enumerator lists them; devices are named by moniker display name.
#pragma once

#include "platform/mfc/afxcoll.h"
#include "platform/mfc/afxstr.h"

#include <windows.h>

#include <mutex>
#include <utility>
#include <vector>

// The audio renderers, highest merit first (equal merits: later enumerated
// first). One per process through Singleton.
class AudioRendererList {
public:
    AudioRendererList() = default;
    AudioRendererList(const AudioRendererList&) = delete;
    AudioRendererList& operator=(const AudioRendererList&) = delete;
    virtual ~AudioRendererList();

    bool Load();
    // Load on a thread of its own (the system's enumeration takes a while
    // at start-up); every read below waits for it. Load itself when no
    // thread can be started.
    void LoadInBackground();
    void Refresh();
    int GetCount() const;
    CString GetDisplayName(int index) const;
    CString GetFriendlyName(int index) const;
    int IndexOf(const wchar_t* displayName) const;

private:
    static DWORD WINAPI LoadThread(void* self);
    void Fill();
    void WaitForLoad() const;

    std::vector<std::pair<CString, CString>> entries_;  // display name, friendly name
    mutable std::mutex loadingLock_;
    mutable HANDLE loading_ = nullptr;
};

bool FillAudioRendererNames(CStringArray& names);
// Both append to what the caller passed; true when displayNames is not empty.
bool FillBdaTunerList(CStringArray& friendlyNames, CStringArray& displayNames);
bool FillVideoInputDeviceList(CStringArray& friendlyNames, CStringArray& displayNames);
