// A DVD navigator's control that records the chapter plays it is asked for
// (Wine has no DVD navigator); every other operation is refused.
#pragma once

#include <windows.h>
#include <strmif.h>

#include <vector>

namespace CommandsTest {

// Reference counts are fixed, so the object belongs to the test that declares it and has to
// outlive every pointer handed out.
class FakeDvdControl : public IDvdControl2 {
public:
    // One entry per PlayChapterInTitle call, in call order. The command pointer is reduced to a
    // yes or no, so no pointer from the caller is kept.
    struct Play {
        ULONG title;
        ULONG chapter;
        DWORD flags;
        bool command;  // a command object was asked for
    };
    std::vector<Play> plays;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        // A query for anything else, IDvdInfo2 included, gets a null pointer and E_NOINTERFACE, as
        // COM requires of a refused query.
        if (iid != IID_IUnknown && iid != IID_IDvdControl2) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<IDvdControl2*>(this);
        return S_OK;
    }
    // Constant answers: Release deletes nothing, so an unbalanced count in the code under test
    // cannot destroy an object that lives on the stack.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE PlayChapterInTitle(ULONG title, ULONG chapter, DWORD flags, IDvdCmd** cmd) override
    {
        // cmd is compared with null and not written through. Title 2, chapter 5, flags 0 and a
        // null cmd give {2, 5, 0, false}.
        plays.push_back({title, chapter, flags, cmd != nullptr});
        return S_OK;
    }

// Expands to one override with unnamed parameters. The override keyword makes a signature that
// differs from the interface a compile error, and the variadic part lets Stop have no parameters.
#define VAZ_REFUSE(name, ...) \
    HRESULT STDMETHODCALLTYPE name(__VA_ARGS__) override { return E_NOTIMPL; }
    // Each pure method of IDvdControl2 needs a body here or above, otherwise the class stays
    // abstract and no test can create it.
    VAZ_REFUSE(PlayTitle, ULONG, DWORD, IDvdCmd**)
    VAZ_REFUSE(PlayAtTimeInTitle, ULONG, DVD_HMSF_TIMECODE*, DWORD, IDvdCmd**)
    VAZ_REFUSE(Stop)
    VAZ_REFUSE(ReturnFromSubmenu, DWORD, IDvdCmd**)
    VAZ_REFUSE(PlayAtTime, DVD_HMSF_TIMECODE*, DWORD, IDvdCmd**)
    VAZ_REFUSE(PlayChapter, ULONG, DWORD, IDvdCmd**)
    VAZ_REFUSE(PlayPrevChapter, DWORD, IDvdCmd**)
    VAZ_REFUSE(ReplayChapter, DWORD, IDvdCmd**)
    VAZ_REFUSE(PlayNextChapter, DWORD, IDvdCmd**)
    VAZ_REFUSE(PlayForwards, double, DWORD, IDvdCmd**)
    VAZ_REFUSE(PlayBackwards, double, DWORD, IDvdCmd**)
    VAZ_REFUSE(ShowMenu, DVD_MENU_ID, DWORD, IDvdCmd**)
    VAZ_REFUSE(Resume, DWORD, IDvdCmd**)
    VAZ_REFUSE(SelectRelativeButton, DVD_RELATIVE_BUTTON)
    VAZ_REFUSE(ActivateButton)
    VAZ_REFUSE(SelectButton, ULONG)
    VAZ_REFUSE(SelectAndActivateButton, ULONG)
    VAZ_REFUSE(StillOff)
    VAZ_REFUSE(Pause, WINBOOL)
    VAZ_REFUSE(SelectAudioStream, ULONG, DWORD, IDvdCmd**)
    VAZ_REFUSE(SelectSubpictureStream, ULONG, DWORD, IDvdCmd**)
    VAZ_REFUSE(SetSubpictureState, WINBOOL, DWORD, IDvdCmd**)
    VAZ_REFUSE(SelectAngle, ULONG, DWORD, IDvdCmd**)
    VAZ_REFUSE(SelectParentalLevel, ULONG)
    VAZ_REFUSE(SelectParentalCountry, BYTE[2])
    VAZ_REFUSE(SelectKaraokeAudioPresentationMode, ULONG)
    VAZ_REFUSE(SelectVideoModePreference, ULONG)
    VAZ_REFUSE(SetDVDDirectory, const WCHAR*)
    VAZ_REFUSE(ActivateAtPosition, POINT)
    VAZ_REFUSE(SelectAtPosition, POINT)
    VAZ_REFUSE(PlayChaptersAutoStop, ULONG, ULONG, ULONG, DWORD, IDvdCmd**)
    VAZ_REFUSE(AcceptParentalLevelChange, WINBOOL)
    VAZ_REFUSE(SetOption, DVD_OPTION_FLAG, WINBOOL)
    VAZ_REFUSE(SetState, IDvdState*, DWORD, IDvdCmd**)
    VAZ_REFUSE(PlayPeriodInTitleAutoStop, ULONG, DVD_HMSF_TIMECODE*, DVD_HMSF_TIMECODE*, DWORD, IDvdCmd**)
    VAZ_REFUSE(SetGPRM, ULONG, WORD, DWORD, IDvdCmd**)
    VAZ_REFUSE(SelectDefaultMenuLanguage, LCID)
    VAZ_REFUSE(SelectDefaultAudioLanguage, LCID, DVD_AUDIO_LANG_EXT)
    VAZ_REFUSE(SelectDefaultSubpictureLanguage, LCID, DVD_SUBPICTURE_LANG_EXT)
#undef VAZ_REFUSE
};

}  // namespace CommandsTest
