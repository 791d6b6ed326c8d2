/*
 * Turns the system device enumerator's monikers into lists of device names. Each list goes through
 * ForEachDevice, which walks one category and hands the monikers to a callback that keeps or skips
 * them; audio renderers are then sorted by merit, while the other categories keep the enumerator's
 * order. AudioRendererList caches the sorted result in entries_, filled on the caller's thread or
 * on the one LoadInBackground starts, and its readers pass through WaitForLoad before they touch
 * entries_.
 */
#include "framework/dshow/device_lists.h"

#include "framework/dshow/device_entry_retry.h"
#include "framework/dshow/filter_identity.h"
#include "platform/atl/atlbase.h"
#include "framework/dshow/moniker_helpers.h"

#include <mmsystem.h>
#include <uuids.h>

#include <map>

namespace {

constexpr GUID kBdaNetworkTunerCategory = {
    0x71985F48, 0x1CA1, 0x11D3, {0x9C, 0xC8, 0x00, 0xC0, 0x4F, 0x79, 0x71, 0xE0}};

// Calls f(moniker) for each device of the category; false without an
// enumerator for it.
template <class F>
bool ForEachDevice(REFCLSID category, F f)
{
    CComPtr<ICreateDevEnum> devices;
    if (FAILED(CoCreateInstance(CLSID_SystemDeviceEnum, nullptr, CLSCTX_INPROC_SERVER, IID_ICreateDevEnum,
                                reinterpret_cast<void**>(&devices))) ||
        !devices)
        return false;
    CComPtr<IEnumMoniker> monikers;
    // An empty category answers S_FALSE with a null enumerator, which SUCCEEDED would let through.
    if (devices->CreateClassEnumerator(category, &monikers, 0) != S_OK || !monikers)
        return false;
    // The release in the loop step empties m before Next writes to it again, so f only borrows the
    // moniker for the length of its call.
    for (CComPtr<IMoniker> m; monikers->Next(1, &m, nullptr) == S_OK; m.Release())
        f(m.p);
    return true;
}

bool HasPropertyBag(IMoniker* m)
{
    CComPtr<IPropertyBag> bag;
    return SUCCEEDED(m->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void**>(&bag))) && bag;
}

// Display names of the audio renderers, highest merit first; among equal
// merits the later device goes first.
std::vector<CString> SortedAudioRenderers()
{
    std::multimap<DWORD, CString> byMerit;
    // The map needs no clearing between attempts, since another attempt follows only when it is
    // still empty. A system with no usable renderer costs ten enumerations and nine sleeps of 50
    // ms.
    RetryWhileDeviceEntriesChange([&] {
        ForEachDevice(CLSID_AudioRendererCategory, [&](IMoniker* m) {
            if (!HasPropertyBag(m))
                return;
            std::wstring name;
            if (!MonikerDisplayName(m, name) || name.empty())
                return;
            byMerit.emplace(MonikerFilterMerit(m), CString(name.c_str()));
        });
        return !byMerit.empty();
    });
    std::vector<CString> names;
    // Equal keys stay in insertion order, so reading backwards puts the later one first: A and B
    // of merit 5, then C of merit 9, come out as C, B, A.
    for (auto it = byMerit.rbegin(); it != byMerit.rend(); ++it)
        names.push_back(it->second);
    return names;
}

bool FillDeviceList(REFCLSID category, CStringArray& friendlyNames, CStringArray& displayNames)
{
    ForEachDevice(category, [&](IMoniker* m) {
        CString friendly;
        std::wstring display;
        // Both names are fetched before either is added, so the two arrays grow together and one
        // index serves both.
        if (!HasPropertyBag(m) || !GetMonikerFriendlyName(m, friendly) || !MonikerDisplayName(m, display))
            return;
        friendlyNames.Add(friendly);
        displayNames.Add(CString(display.c_str()));
    });
    return displayNames.GetSize() > 0;
}

}  // namespace

AudioRendererList::~AudioRendererList()
{
    // The load thread writes to entries_ through a plain pointer to this object, so it must end
    // before the members go.
    WaitForLoad();
}

bool AudioRendererList::Load()
{
    Refresh();
    return true;
}

void AudioRendererList::LoadInBackground()
{
    // An earlier load has to end first, or its handle would be overwritten and two threads could
    // fill entries_.
    WaitForLoad();
    // Wine's winmm fills its device table on first use and publishes the count
    // before the table: a second thread asking for a device's caps meanwhile
    // (the graph builder's enumeration beside this one) reads a null table and
    // faults. Fill it here, before the two can meet.
    ::waveOutGetNumDevs();
    ::waveInGetNumDevs();
    loading_ = ::CreateThread(nullptr, 0, LoadThread, this, 0, nullptr);
    if (!loading_)
        Refresh();
}

DWORD WINAPI AudioRendererList::LoadThread(void* self)
{
    // The apartment stays: closing it would unload the device enumerator
    // the graph builder uses next.
    ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    auto* list = static_cast<AudioRendererList*>(self);
    // Refresh cannot be used here: its WaitForLoad could wait for this very thread.
    list->entries_.clear();
    list->Fill();
    return 0;
}

void AudioRendererList::WaitForLoad() const
{
    // The lock is held through the wait, so a second reader stops here until the first has closed
    // the handle, then finds null and returns.
    std::lock_guard<std::mutex> guard(loadingLock_);
    if (!loading_)
        return;
    ::WaitForSingleObject(loading_, INFINITE);
    ::CloseHandle(loading_);
    loading_ = nullptr;
}

void AudioRendererList::Refresh()
{
    WaitForLoad();
    entries_.clear();
    Fill();
}

void AudioRendererList::Fill()
{
    for (const CString& display : SortedAudioRenderers()) {
        CString friendly;
        // A renderer without a friendly name keeps its place in the list, with empty text for that
        // name.
        if (!GetFilterNameFromName(display, friendly))
            friendly.Empty();
        entries_.emplace_back(display, friendly);
    }
}

int AudioRendererList::GetCount() const
{
    WaitForLoad();
    return static_cast<int>(entries_.size());
}

CString AudioRendererList::GetDisplayName(int index) const
{
    WaitForLoad();
    // The cast turns a negative index into a huge one (-1 becomes 4294967295), so one comparison
    // covers both ends.
    return static_cast<unsigned>(index) < entries_.size() ? entries_[static_cast<size_t>(index)].first : CString();
}

CString AudioRendererList::GetFriendlyName(int index) const
{
    WaitForLoad();
    return static_cast<unsigned>(index) < entries_.size() ? entries_[static_cast<size_t>(index)].second : CString();
}

int AudioRendererList::IndexOf(const wchar_t* displayName) const
{
    WaitForLoad();
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].first == (displayName ? displayName : L""))
            return static_cast<int>(i);
    return -1;
}

// Replaces what the array held and enumerates afresh; the list cached by AudioRendererList is not
// consulted.
bool FillAudioRendererNames(CStringArray& names)
{
    names.RemoveAll();
    for (const CString& display : SortedAudioRenderers())
        names.Add(display);
    return names.GetSize() > 0;
}

bool FillBdaTunerList(CStringArray& friendlyNames, CStringArray& displayNames)
{
    return FillDeviceList(kBdaNetworkTunerCategory, friendlyNames, displayNames);
}

bool FillVideoInputDeviceList(CStringArray& friendlyNames, CStringArray& displayNames)
{
    return FillDeviceList(CLSID_VideoInputDeviceCategory, friendlyNames, displayNames);
}
