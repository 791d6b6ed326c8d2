// A DVD navigator (Wine has none) that records the navigation calls, their
// flags and speeds as text, and answers IDvdInfo2 only when asked to.
#pragma once

#include <string>
#include <vector>

#include "player/playback/testing/dvd_stubs.h"

namespace CommandsTest {

// Both base stubs are COM interfaces of their own, so one object serves the control and the
// information side. Counts are fixed: the test owns it.
class RecordingDvd : public PlaybackTest::DvdControlStub, public PlaybackTest::DvdInfoStub {
public:
    // Set to false to play a navigator that refuses IDvdInfo2 while its control side still works.
    bool answersInfo = true;
    BOOL subpictureDisabled = FALSE;
    std::vector<std::wstring> calls;

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        *out = nullptr;
        // IUnknown goes through the control side, because a plain cast would be ambiguous with two
        // interfaces and COM expects one identity per object.
        if (iid == IID_IUnknown || iid == IID_IDvdControl2)
            *out = static_cast<IDvdControl2*>(this);
        else if (iid == IID_IDvdInfo2 && answersInfo)
            *out = static_cast<IDvdInfo2*>(this);
        return *out ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }

    STDMETHODIMP PlayPrevChapter(DWORD flags, IDvdCmd** cmd) override { return Record(L"prev chapter", flags, cmd); }
    STDMETHODIMP PlayNextChapter(DWORD flags, IDvdCmd** cmd) override { return Record(L"next chapter", flags, cmd); }
    STDMETHODIMP ShowMenu(DVD_MENU_ID menu, DWORD flags, IDvdCmd** cmd) override
    {
        return Record(L"menu " + std::to_wstring(menu), flags, cmd);
    }
    STDMETHODIMP PlayForwards(double speed, DWORD flags, IDvdCmd** cmd) override
    {
        // The fraction is cut off: a speed of 1.5 is logged as "forwards 1", and 0.5 as "forwards
        // 0".
        return Record(L"forwards " + std::to_wstring(static_cast<int>(speed)), flags, cmd);
    }
    STDMETHODIMP PlayBackwards(double speed, DWORD flags, IDvdCmd** cmd) override
    {
        return Record(L"backwards " + std::to_wstring(static_cast<int>(speed)), flags, cmd);
    }
    STDMETHODIMP SetSubpictureState(WINBOOL enable, DWORD flags, IDvdCmd** cmd) override
    {
        // Remembered so that GetCurrentSubpicture reports the switched state, which lets a toggle
        // command go on and off again.
        subpictureDisabled = !enable;
        return Record(enable ? L"subpicture on" : L"subpicture off", flags, cmd);
    }
    STDMETHODIMP SelectSubpictureStream(ULONG stream, DWORD flags, IDvdCmd** cmd) override
    {
        return Record(L"subpicture stream " + std::to_wstring(stream), flags, cmd);
    }
    STDMETHODIMP SelectAudioStream(ULONG stream, DWORD flags, IDvdCmd** cmd) override
    {
        return Record(L"audio stream " + std::to_wstring(stream), flags, cmd);
    }
    // Reports two streams with stream 0 current. Selecting another stream is logged but does not
    // change this answer.
    STDMETHODIMP GetCurrentSubpicture(ULONG* available, ULONG* current, WINBOOL* disabled) override
    {
        *available = 2;
        *current = 0;
        *disabled = subpictureDisabled;
        return S_OK;
    }

private:
    // Flags 4 with a command pointer give "next chapter flags 4 cmd"; a null pointer leaves out "
    // cmd". The pointer is not written through.
    HRESULT Record(const std::wstring& call, DWORD flags, IDvdCmd** cmd)
    {
        calls.push_back(call + L" flags " + std::to_wstring(flags) + (cmd ? L" cmd" : L""));
        return S_OK;
    }
};

}  // namespace CommandsTest
