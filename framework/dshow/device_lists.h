// Audio renderers, digital TV tuners and video inputs as the system device
// enumerator lists them; devices are named by moniker display name.
#pragma once

#include "platform/mfc/afxcoll.h"
#include "platform/mfc/afxstr.h"

#include <utility>
#include <vector>

// The audio renderers, highest merit first (equal merits: later enumerated
// first). One per process through Singleton.
class AudioRendererList {
public:
    AudioRendererList() = default;
    virtual ~AudioRendererList() = default;

    bool Load();
    void Refresh();
    int GetCount() const { return static_cast<int>(entries_.size()); }
    CString GetDisplayName(int index) const;
    CString GetFriendlyName(int index) const;
    int IndexOf(const wchar_t* displayName) const;

private:
    std::vector<std::pair<CString, CString>> entries_;  // display name, friendly name
};

bool FillAudioRendererNames(CStringArray& names);
// Both append to what the caller passed; true when displayNames is not empty.
bool FillBdaTunerList(CStringArray& friendlyNames, CStringArray& displayNames);
bool FillVideoInputDeviceList(CStringArray& friendlyNames, CStringArray& displayNames);
