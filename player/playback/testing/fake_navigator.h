// A DVD navigator for the DVD player's tests: a filter without pins that
// answers the navigator's control and information interfaces from plain
// fields, and a persistable navigator state whose class the test registers.
#pragma once

#include "player/playback/testing/dvd_stubs.h"

#include "platform/dshow/streams.h"

#include <string>
#include <vector>

namespace PlaybackTest {

extern const CLSID CLSID_FakeDvdState;

// The navigator state: the disc id and a title and time it restores to.
class FakeDvdState final : public IDvdState, public IPersistStream {
public:
    static FakeDvdState* Create(ULONGLONG disc, ULONG title, ULONG seconds);

    ULONGLONG disc = 0;
    ULONG title = 0;
    ULONG seconds = 0;

    STDMETHODIMP QueryInterface(REFIID riid, void** ppv) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ::InterlockedIncrement(&refs_); }
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetDiscID(ULONGLONG* id) override;
    STDMETHODIMP GetParentalLevel(ULONG* level) override { return *level = 0, S_OK; }
    STDMETHODIMP GetClassID(CLSID* clsid) override { return *clsid = CLSID_FakeDvdState, S_OK; }
    STDMETHODIMP IsDirty() override { return S_OK; }
    STDMETHODIMP Load(IStream* stream) override;
    STDMETHODIMP Save(IStream* stream, BOOL) override;
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;

private:
    LONG refs_ = 1;
};

class FakeNavigator : public CBaseFilter, public DvdControlStub, public DvdInfoStub {
public:
    static FakeNavigator* Create();
    DECLARE_IUNKNOWN
    STDMETHODIMP NonDelegatingQueryInterface(REFIID riid, void** ppv) override;
    int GetPinCount() override { return 0; }
    CBasePin* GetPin(int) override { return nullptr; }

    // What the navigator reports.
    DVD_DOMAIN domain = DVD_DOMAIN_Title;
    DVD_HMSF_TIMECODE total = {0, 40, 0, 0};
    DVD_HMSF_TIMECODE location = {0, 1, 5, 12};
    ULONGLONG disc = 0x1A2B3C4D5E6FULL;
    ULONG title = 1;
    ULONG seconds = 65;
    bool hasState = true;
    std::wstring directory = L"D:\\VIDEO_TS";
    bool menuFails = false;
    std::vector<LCID> audioLanguages;
    std::vector<LCID> menuLanguages;

    // What the navigator was asked.
    std::vector<std::wstring> calls;

    using CBaseFilter::GetState;
    // IDvdControl2 (Stop is also the filter's)
    STDMETHODIMP PlayAtTime(DVD_HMSF_TIMECODE* time, DWORD flags, IDvdCmd**) override;
    STDMETHODIMP PlayForwards(double speed, DWORD flags, IDvdCmd**) override;
    STDMETHODIMP ShowMenu(DVD_MENU_ID menu, DWORD flags, IDvdCmd**) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP SetState(IDvdState* state, DWORD flags, IDvdCmd**) override;
    STDMETHODIMP SelectAudioStream(ULONG stream, DWORD flags, IDvdCmd**) override;
    STDMETHODIMP SelectDefaultMenuLanguage(LCID language) override;
    // IDvdInfo2
    STDMETHODIMP GetCurrentDomain(DVD_DOMAIN* domain) override;
    STDMETHODIMP GetCurrentLocation(DVD_PLAYBACK_LOCATION2* location) override;
    STDMETHODIMP GetTotalTitleTime(DVD_HMSF_TIMECODE* total, ULONG* flags) override;
    STDMETHODIMP GetState(IDvdState** state) override;
    STDMETHODIMP GetDVDDirectory(LPWSTR path, ULONG size, ULONG* actual) override;
    STDMETHODIMP GetCurrentAudio(ULONG* count, ULONG* current) override;
    STDMETHODIMP GetAudioLanguage(ULONG stream, LCID* language) override;
    STDMETHODIMP GetMenuLanguages(LCID* languages, ULONG size, ULONG* actual) override;

private:
    FakeNavigator();
    CCritSec lock_;
};

}  // namespace PlaybackTest
