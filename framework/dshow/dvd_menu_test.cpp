/*
 * Runs the DVD menu model against a fake navigator whose answers are plain fields. A test sets the
 * fields, calls DvdMenuInfo::Update and reads the lists back; the fake's call counter shows
 * whether titles were read again, and its reference count shows whether the menu let go of it. The
 * cases cover the caps on titles and chapters, repeated updates, failing queries, a null navigator
 * and the process-wide instance.
 */
#include "framework/dshow/dvd_menu.h"

#include "framework/threading/singleton.h"

#include <gtest/gtest.h>

namespace {

// The navigator's information interface as a table of answers.
class FakeDvdInfo : public IDvdInfo2 {
public:
    // The defaults describe an empty disc, so a test sets only the answers it cares about, before
    // or between calls of Update.
    ULONG titles = 0;
    bool volumeFails = false;
    ULONG chapters = 0;        // of every title but the second
    // A count of its own for one title shows that chapters are asked for title by title and not
    // carried over from the one before.
    ULONG secondChapters = 0;  // of title 2
    ULONG audioCount = 0, audioCurrent = 0;
    ULONG subCount = 0, subCurrent = 0;
    BOOL subDisabled = FALSE;
    // The default lies above the stream counts used here, so no stream fails unless a test picks
    // one.
    LCID badStream = 99;  // this stream's language query fails
    // Rebuilding the titles asks for the volume once, so this counts the rebuilds.
    int volumeCalls = 0;

    HRESULT WINAPI QueryInterface(REFIID riid, void** ppv) override
    {
        if (riid == IID_IUnknown || riid == IID_IDvdInfo2) {
            *ppv = this;
            // The pointer handed out carries a reference of its own, as COM requires.
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG WINAPI AddRef() override { return ++refs; }
    // Does not delete at zero, because the fakes live on the stack of the tests.
    ULONG WINAPI Release() override { return --refs; }
    HRESULT WINAPI GetDVDVolumeInfo(ULONG* volumes, ULONG* volume, DVD_DISC_SIDE* side, ULONG* count) override
    {
        ++volumeCalls;
        // Leaves the output values unwritten, so the list has to supply its own title count of 0
        // after a failure.
        if (volumeFails)
            return E_FAIL;
        *volumes = 1;
        *volume = 1;
        *side = DVD_SIDE_A;
        *count = titles;
        return S_OK;
    }
    // Title numbers start at 1 here, so 2 is the entry at index 1 of the list.
    HRESULT WINAPI GetNumberOfChapters(ULONG title, ULONG* count) override
    {
        *count = title == 2 ? secondChapters : chapters;
        return S_OK;
    }
    HRESULT WINAPI GetCurrentAudio(ULONG* available, ULONG* current) override
    {
        *available = audioCount;
        *current = audioCurrent;
        return S_OK;
    }
    HRESULT WINAPI GetCurrentSubpicture(ULONG* available, ULONG* current, WINBOOL* disabled) override
    {
        *available = subCount;
        *current = subCurrent;
        *disabled = subDisabled;
        return S_OK;
    }
    // Audio and sub-picture languages share one answer, so badStream fails in both lists.
    HRESULT WINAPI GetAudioLanguage(ULONG stream, LCID* lcid) override { return Language(stream, lcid); }
    HRESULT WINAPI GetSubpictureLanguage(ULONG stream, LCID* lcid) override { return Language(stream, lcid); }
    // Apart from the Language helper and the counter, the rest only completes the interface so
    // that the class can be instantiated; DvdMenuInfo calls none of these methods.
    HRESULT WINAPI GetCurrentDomain(DVD_DOMAIN* pDomain) override { return E_NOTIMPL; }
    HRESULT WINAPI GetCurrentLocation(DVD_PLAYBACK_LOCATION2* pLocation) override { return E_NOTIMPL; }
    HRESULT WINAPI GetTotalTitleTime(DVD_HMSF_TIMECODE* pTotalTime, ULONG* ulTimeCodeFlags) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetCurrentButton(ULONG* pulButtonsAvailable, ULONG* pulCurrentButton) override { return E_NOTIMPL; }
    HRESULT WINAPI GetCurrentAngle(ULONG* pulAnglesAvailable, ULONG* pulCurrentAngle) override { return E_NOTIMPL; }
    HRESULT WINAPI GetCurrentUOPS(ULONG* pulUOPs) override { return E_NOTIMPL; }
    HRESULT WINAPI GetAllSPRMs(SPRMARRAY* pRegisterArray) override { return E_NOTIMPL; }
    HRESULT WINAPI GetAllGPRMs(GPRMARRAY* pRegisterArray) override { return E_NOTIMPL; }
    HRESULT WINAPI GetTitleAttributes(ULONG ulTitle, DVD_MenuAttributes* pMenu, DVD_TitleAttributes* pTitle) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetVMGAttributes(DVD_MenuAttributes* pATR) override { return E_NOTIMPL; }
    HRESULT WINAPI GetCurrentVideoAttributes(DVD_VideoAttributes* pATR) override { return E_NOTIMPL; }
    HRESULT WINAPI GetAudioAttributes(ULONG ulStream, DVD_AudioAttributes* pATR) override { return E_NOTIMPL; }
    HRESULT WINAPI GetKaraokeAttributes(ULONG ulStream, DVD_KaraokeAttributes* pAttributes) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetSubpictureAttributes(ULONG ulStream, DVD_SubpictureAttributes* pATR) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetDVDTextNumberOfLanguages(ULONG* pulNumOfLangs) override { return E_NOTIMPL; }
    HRESULT WINAPI GetDVDTextLanguageInfo(ULONG ulLangIndex, ULONG* pulNumOfStrings, LCID* pLangCode,
                                          enum DVD_TextCharSet* pbCharacterSet) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetDVDTextStringAsNative(ULONG ulLangIndex, ULONG ulStringIndex, BYTE* pbBuffer,
                                            ULONG ulMaxBufferSize, ULONG* pulActualSize,
                                            enum DVD_TextStringType* pType) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetDVDTextStringAsUnicode(ULONG ulLangIndex, ULONG ulStringIndex, WCHAR* pchwBuffer,
                                             ULONG ulMaxBufferSize, ULONG* pulActualSize,
                                             enum DVD_TextStringType* pType) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetPlayerParentalLevel(ULONG* pulParentalLevel, BYTE pbCountryCode[2]) override { return E_NOTIMPL; }
    HRESULT WINAPI GetTitleParentalLevels(ULONG ulTitle, ULONG* pulParentalLevels) override { return E_NOTIMPL; }
    HRESULT WINAPI GetDVDDirectory(LPWSTR pszwPath, ULONG ulMaxSize, ULONG* pulActualSize) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI IsAudioStreamEnabled(ULONG ulStreamNum, WINBOOL* pbEnabled) override { return E_NOTIMPL; }
    HRESULT WINAPI GetDiscID(LPCWSTR pszwPath, ULONGLONG* pullDiscID) override { return E_NOTIMPL; }
    HRESULT WINAPI GetState(IDvdState** pStateData) override { return E_NOTIMPL; }
    HRESULT WINAPI GetMenuLanguages(LCID* pLanguages, ULONG ulMaxLanguages, ULONG* pulActualLanguages) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetButtonAtPosition(POINT point, ULONG* pulButtonIndex) override { return E_NOTIMPL; }
    HRESULT WINAPI GetCmdFromEvent(LONG_PTR lParam1, IDvdCmd** pCmdObj) override { return E_NOTIMPL; }
    HRESULT WINAPI GetDefaultMenuLanguage(LCID* pLanguage) override { return E_NOTIMPL; }
    HRESULT WINAPI GetDefaultAudioLanguage(LCID* pLanguage, DVD_AUDIO_LANG_EXT* pAudioExtension) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetDefaultSubpictureLanguage(LCID* pLanguage, DVD_SUBPICTURE_LANG_EXT* pSubpictureExtension) override
    {
        return E_NOTIMPL;
    }
    HRESULT WINAPI GetDecoderCaps(DVD_DECODER_CAPS* pCaps) override { return E_NOTIMPL; }
    HRESULT WINAPI GetButtonRect(ULONG ulButton, RECT* pRect) override { return E_NOTIMPL; }
    HRESULT WINAPI IsSubpictureStreamEnabled(ULONG ulStreamNum, WINBOOL* pbEnabled) override { return E_NOTIMPL; }
    // Starts at 1 for the test's own hold on the object; a value of 1 at the end means that the
    // menu has released its reference.
    LONG refs = 1;

private:
    // Even streams answer English and odd ones Korean. With three streams and badStream at 1,
    // streams 0 and 2 remain, both English.
    HRESULT Language(ULONG stream, LCID* lcid)
    {
        if (stream == badStream)
            return E_FAIL;
        *lcid = stream % 2 ? MAKELCID(MAKELANGID(LANG_KOREAN, SUBLANG_DEFAULT), SORT_DEFAULT)
                           : MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT);
        return S_OK;
    }
};

TEST(DvdMenu, TitlesAndChaptersAreCapped)
{
    FakeDvdInfo info;
    // Both counts lie above the caps: of 200 titles 128 are kept, and of 300 chapters 256.
    info.titles = 200;
    info.chapters = 300;
    info.secondChapters = 0;
    // Declared after info, so it is destroyed first and can still release the navigator it holds.
    DvdMenuInfo menu;
    menu.Update(&info);
    const DvdTitleList& titles = menu.GetTitles();
    ASSERT_EQ(titles.GetCount(), 128);
    // The text counts from 1 and the index from 0, so index 127 is the last title kept.
    EXPECT_STREQ(titles.GetAt(127)->text, L"Title 128");
    ASSERT_EQ(titles.GetAt(0)->chapters.size(), 256u);
    EXPECT_STREQ(titles.GetAt(0)->chapters.back(), L"Chapter 256");
    EXPECT_TRUE(titles.GetAt(1)->chapters.empty());
    // 128 is the first index past the end and -1 the nearest before the start; both must give
    // null.
    EXPECT_EQ(titles.GetAt(128), nullptr);
    EXPECT_EQ(titles.GetAt(-1), nullptr);
    menu.Clear();
    EXPECT_EQ(info.refs, 1);
}

TEST(DvdMenu, SameNavigatorKeepsTitlesAndCountersRestart)
{
    FakeDvdInfo info;
    info.titles = 3;
    info.audioCount = 2;
    DvdMenuInfo menu;
    menu.Update(&info);
    EXPECT_EQ(menu.NextMenuId(), 0);
    EXPECT_EQ(menu.NextMenuId(), 1);
    EXPECT_EQ(menu.NextMenuId(), 2);
    // The answers change behind the same navigator: the titles must stay at 3 while the audio list
    // follows to 3 streams.
    info.titles = 5;
    info.audioCount = 3;
    menu.Update(&info);
    // Still one call after two updates, so the second did not read the titles again.
    EXPECT_EQ(info.volumeCalls, 1);
    EXPECT_EQ(menu.GetTitles().GetCount(), 3);
    EXPECT_EQ(menu.GetAudioStreams().GetNames().size(), 3u);
    // Three ids were handed out before the second Update, which set the counter back.
    EXPECT_EQ(menu.NextMenuId(), 0);
    menu.Clear();
    EXPECT_EQ(menu.NextMenuId(), 1);  // counting goes on after a clear
    EXPECT_EQ(menu.GetTitles().GetCount(), 0);
    // The fake reported sub-pictures as enabled, so a disabled state here comes from Clear.
    EXPECT_TRUE(menu.GetSubpictureStreams().IsDisabled());
}

TEST(DvdMenu, StreamLanguagesAndFailures)
{
    FakeDvdInfo info;
    // Only the title query fails; the streams must still be read.
    info.volumeFails = true;
    info.audioCount = 3;
    info.audioCurrent = 2;
    info.subCount = 2;
    info.subCurrent = 1;
    info.subDisabled = FALSE;
    info.badStream = 1;
    DvdMenuInfo menu;
    menu.Update(&info);
    EXPECT_EQ(menu.GetTitles().GetCount(), 0);
    const DvdAudioList& audio = menu.GetAudioStreams();
    // The current stream is the navigator's number, 2, and stays so although the list below holds
    // just two names.
    EXPECT_EQ(audio.GetCurrent(), 2u);
    ASSERT_EQ(audio.GetNames().size(), 2u);  // stream 1 left out
    // The expected name is asked of the system, because its text depends on the language Windows
    // runs in.
    wchar_t english[128];
    GetLocaleInfoW(MAKELCID(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), SORT_DEFAULT), LOCALE_SLANGUAGE, english,
                   128);
    EXPECT_STREQ(audio.GetName(0), english);
    // With two names kept, -1 and 2 are the nearest indexes outside the list, and both give empty
    // text.
    EXPECT_STREQ(audio.GetName(-1), L"");
    EXPECT_STREQ(audio.GetName(2), L"");
    const DvdSubpictureList& subs = menu.GetSubpictureStreams();
    EXPECT_EQ(subs.GetCurrent(), 1u);
    EXPECT_FALSE(subs.IsDisabled());
    // Of sub-picture streams 0 and 1 the second fails, which leaves one name.
    EXPECT_EQ(subs.GetNames().size(), 1u);

    // Without a navigator: lists empty, audio index 0, sub-picture state kept.
    menu.Update(nullptr);
    EXPECT_EQ(menu.GetTitles().GetCount(), 0);
    // audio and subs refer to the lists inside menu, so they show the new state without being
    // fetched again.
    EXPECT_TRUE(audio.GetNames().empty());
    EXPECT_EQ(audio.GetCurrent(), 0u);
    EXPECT_TRUE(subs.GetNames().empty());
    EXPECT_EQ(subs.GetCurrent(), 1u);
    EXPECT_FALSE(subs.IsDisabled());
    // Passing null also replaced the stored navigator, so its reference is released without a
    // Clear.
    EXPECT_EQ(info.refs, 1);
}

TEST(DvdMenu, ProcessWideInstance)
{
    DvdMenuInfo* a = Singleton<DvdMenuInfo>::Instance();
    EXPECT_EQ(a, Singleton<DvdMenuInfo>::Instance());
    // The instance is shared by the whole process and its counter may have moved, so it is reset
    // before the first id is checked.
    a->ResetMenuIds();
    EXPECT_EQ(a->NextMenuId(), 0);
}

}  // namespace
