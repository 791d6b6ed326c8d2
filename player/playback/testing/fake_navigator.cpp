#include "player/playback/testing/fake_navigator.h"

#include "platform/atl/atlbase.h"

#include <cstdio>

namespace PlaybackTest {

const CLSID CLSID_FakeDvdState = {0x3f1c9a40, 0x7d2e, 0x4b51, {0x90, 0x1a, 0x6c, 0x2d, 0x55, 0x83, 0x0e, 0x71}};

namespace {

const CLSID CLSID_FakeNavigator = {0x3f1c9a41, 0x7d2e, 0x4b51, {0x90, 0x1a, 0x6c, 0x2d, 0x55, 0x83, 0x0e, 0x71}};

std::wstring Text(const wchar_t* format, ...)
{
    wchar_t buffer[128];
    va_list args;
    va_start(args, format);
    vswprintf(buffer, 128, format, args);
    va_end(args);
    return buffer;
}

}  // namespace

FakeDvdState* FakeDvdState::Create(ULONGLONG disc, ULONG title, ULONG seconds)
{
    auto* state = new FakeDvdState;
    state->disc = disc;
    state->title = title;
    state->seconds = seconds;
    return state;
}

STDMETHODIMP FakeDvdState::QueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IUnknown || riid == IID_IDvdState)
        *ppv = static_cast<IDvdState*>(this);
    else if (riid == IID_IPersist || riid == IID_IPersistStream)
        *ppv = static_cast<IPersistStream*>(this);
    else
        return *ppv = nullptr, E_NOINTERFACE;
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) FakeDvdState::Release()
{
    const LONG refs = ::InterlockedDecrement(&refs_);
    if (refs == 0)
        delete this;
    return refs;
}

STDMETHODIMP FakeDvdState::GetDiscID(ULONGLONG* id)
{
    *id = disc;
    return S_OK;
}

STDMETHODIMP FakeDvdState::Load(IStream* stream)
{
    ULONG read = 0;
    ULONG fields[4] = {};
    if (FAILED(stream->Read(fields, sizeof(fields), &read)) || read != sizeof(fields))
        return E_FAIL;
    disc = (static_cast<ULONGLONG>(fields[0]) << 32) | fields[1];
    title = fields[2];
    seconds = fields[3];
    return S_OK;
}

STDMETHODIMP FakeDvdState::Save(IStream* stream, BOOL)
{
    const ULONG fields[4] = {static_cast<ULONG>(disc >> 32), static_cast<ULONG>(disc), title, seconds};
    return stream->Write(fields, sizeof(fields), nullptr);
}

STDMETHODIMP FakeDvdState::GetSizeMax(ULARGE_INTEGER* size)
{
    size->QuadPart = 16;
    return S_OK;
}

FakeNavigator::FakeNavigator() : CBaseFilter(L"Fake Navigator", nullptr, &lock_, CLSID_FakeNavigator) {}

FakeNavigator* FakeNavigator::Create()
{
    auto* navigator = new FakeNavigator;
    navigator->AddRef();
    return navigator;
}

STDMETHODIMP FakeNavigator::NonDelegatingQueryInterface(REFIID riid, void** ppv)
{
    if (riid == IID_IDvdControl2)
        return GetInterface(static_cast<IDvdControl2*>(this), ppv);
    if (riid == IID_IDvdInfo2)
        return GetInterface(static_cast<IDvdInfo2*>(this), ppv);
    return CBaseFilter::NonDelegatingQueryInterface(riid, ppv);
}

STDMETHODIMP FakeNavigator::PlayAtTime(DVD_HMSF_TIMECODE* time, DWORD flags, IDvdCmd**)
{
    calls.push_back(Text(L"at %d:%02d:%02d.%d/%lu", time->bHours, time->bMinutes, time->bSeconds, time->bFrames,
                         flags));
    return S_OK;
}

STDMETHODIMP FakeNavigator::PlayForwards(double speed, DWORD flags, IDvdCmd**)
{
    calls.push_back(Text(L"forwards %.2f/%lu", speed, flags));
    return speed > 0 ? S_OK : E_INVALIDARG;
}

STDMETHODIMP FakeNavigator::ShowMenu(DVD_MENU_ID menu, DWORD flags, IDvdCmd**)
{
    calls.push_back(Text(L"menu %d/%lu", static_cast<int>(menu), flags));
    return menuFails ? VFW_E_DVD_INVALIDDOMAIN : S_OK;
}

STDMETHODIMP FakeNavigator::Stop()
{
    calls.push_back(L"stop");
    return CBaseFilter::Stop();
}

STDMETHODIMP FakeNavigator::SetState(IDvdState* state, DWORD flags, IDvdCmd**)
{
    CComQIPtr<IPersist> persist(state);
    CLSID clsid = {};
    if (!persist || FAILED(persist->GetClassID(&clsid)) || clsid != CLSID_FakeDvdState)
        return E_INVALIDARG;
    auto* fake = static_cast<FakeDvdState*>(state);
    calls.push_back(Text(L"state %I64X %lu %lu/%lu", fake->disc, fake->title, fake->seconds, flags));
    title = fake->title;
    seconds = fake->seconds;
    return S_OK;
}

STDMETHODIMP FakeNavigator::SelectAudioStream(ULONG stream, DWORD flags, IDvdCmd**)
{
    calls.push_back(Text(L"audio %lu/%lu", stream, flags));
    return S_OK;
}

STDMETHODIMP FakeNavigator::SelectDefaultMenuLanguage(LCID language)
{
    calls.push_back(Text(L"menu language %lu", language));
    return S_OK;
}

STDMETHODIMP FakeNavigator::GetCurrentDomain(DVD_DOMAIN* current)
{
    *current = domain;
    return S_OK;
}

STDMETHODIMP FakeNavigator::GetCurrentLocation(DVD_PLAYBACK_LOCATION2* current)
{
    *current = {};
    current->TitleNum = title;
    current->TimeCode = location;
    return S_OK;
}

STDMETHODIMP FakeNavigator::GetTotalTitleTime(DVD_HMSF_TIMECODE* time, ULONG* flags)
{
    *time = total;
    if (flags)
        *flags = 0;
    return S_OK;
}

STDMETHODIMP FakeNavigator::GetState(IDvdState** state)
{
    if (!hasState)
        return *state = nullptr, VFW_E_DVD_INVALIDDOMAIN;
    *state = FakeDvdState::Create(disc, title, seconds);
    return S_OK;
}

STDMETHODIMP FakeNavigator::GetDVDDirectory(LPWSTR path, ULONG size, ULONG* actual)
{
    if (directory.empty())
        return E_FAIL;
    wcsncpy(path, directory.c_str(), size);
    path[size - 1] = 0;
    if (actual)
        *actual = static_cast<ULONG>(directory.size() + 1);
    return S_OK;
}

STDMETHODIMP FakeNavigator::GetCurrentAudio(ULONG* count, ULONG* current)
{
    *count = static_cast<ULONG>(audioLanguages.size());
    *current = 0;
    return S_OK;
}

STDMETHODIMP FakeNavigator::GetAudioLanguage(ULONG stream, LCID* language)
{
    if (stream >= audioLanguages.size())
        return E_INVALIDARG;
    *language = audioLanguages[stream];
    return S_OK;
}

STDMETHODIMP FakeNavigator::GetMenuLanguages(LCID* languages, ULONG size, ULONG* actual)
{
    ULONG n = 0;
    for (; n < size && n < menuLanguages.size(); ++n)
        languages[n] = menuLanguages[n];
    *actual = n;
    return S_OK;
}

}  // namespace PlaybackTest
