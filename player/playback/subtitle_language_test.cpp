// The language passes over a subtitle transform with several groups of
// languages (the outside transform of the test graphs reports one language
// per file, so a recording transform stands in here).
#include "player/playback/subtitle_language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/ovavf/ovavf_interfaces.h"

using OvMMPlayer::NameHasLanguageMarker;
using OvMMPlayer::SelectSubtitleLanguage;

namespace {

// One group as the recording transform reports it: flag is the answer of GetGroupFlag, and the
// languages take their indexes from their order.
struct Group {
    BOOL flag;
    std::vector<std::wstring> languages;
};

// Answers the passes from fixed lists and records what they set. The calls the passes make return
// S_OK, so only the data of a case decides which way they go.
class GroupedSubtitles : public ovavf::ISubtitleControl {
public:
    explicit GroupedSubtitles(std::vector<Group> groups, std::vector<int> kinds = {})
        : groups_(std::move(groups)), kinds_(std::move(kinds))
    {
        // Joins the names into one list, which gives the numbering WalkGroupsFor counts by:
        // {Korean} and {English, German} become 0, 1 and 2.
        for (const Group& g : groups_)
            names_.insert(names_.end(), g.languages.begin(), g.languages.end());
    }
    // -1 is no language index, so it shows that nothing was selected.
    int selected = -1;
    // A group gets an entry only when its state is set; a missing key means it was never touched.
    std::map<int, BOOL> states;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    // The counts are fixed because the test holds the object on its stack, where no Release may
    // destroy it.
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetLanguageCount(int* count) override
    {
        *count = static_cast<int>(names_.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetLanguageName(int index, LPWSTR* name) override
    {
        // The caller frees the name with CoTaskMemFree, so it must come from CoTaskMemAlloc, with
        // room for the ending zero.
        const std::wstring& n = names_.at(index);
        *name = static_cast<LPWSTR>(CoTaskMemAlloc((n.size() + 1) * sizeof(wchar_t)));
        wcscpy(*name, n.c_str());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE PutSelectedLanguage(int index) override
    {
        selected = index;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetGroupCount(int* count) override
    {
        *count = static_cast<int>(groups_.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetGroupLanguageCount(int group, int* count) override
    {
        *count = static_cast<int>(groups_.at(group).languages.size());
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetGroupFlag(int group, BOOL* flag) override
    {
        *flag = groups_.at(group).flag;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetGroupState(int group, BOOL on) override
    {
        // Keeps only the last state, so the chosen group, switched off and then on by the walk,
        // shows as TRUE.
        states[group] = on;
        return S_OK;
    }
    // A language beyond the given kinds is of kind 1, so a case without kinds has no picture
    // language.
    HRESULT STDMETHODCALLTYPE GetLanguageKind(int index, int* kind) override
    {
        *kind = index < static_cast<int>(kinds_.size()) ? kinds_[index] : 1;
        return S_OK;
    }
    // Not used by the passes.
    HRESULT STDMETHODCALLTYPE GetFileName(LPWSTR) override { return E_NOTIMPL; }
    // A pass that came to call one of these would get an error rather than made-up data.
    HRESULT STDMETHODCALLTYPE LoadSubtitleFile(BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSelectedLanguage(int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetHideSubtitles(BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PutHideSubtitles(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPlacement(BOOL*, int*, int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PutPlacement(BOOL, int, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetStyleFlags(BOOL*, BOOL*, BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PutStyleFlags(BOOL, BOOL, BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTextStyle(ovavf::SubtitleStyle*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PutTextStyle(const ovavf::SubtitleStyle*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetSubtitleTiming(int*, int*, int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PutSubtitleTiming(int, int, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PutAutoLineBreak(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetGroupState(int, BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetGroupStreamCount(int, int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetGroupExclusive(int, BOOL*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetSubtitlePresenter(IUnknown*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetCurrentLine(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
    BOOL STDMETHODCALLTYPE IsVideoSizeKnown() override { return FALSE; }
    HRESULT STDMETHODCALLTYPE SetPictureTarget(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetPicture(LONGLONG, HBITMAP*, RECT*, COLORREF, int*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetVideoSize(int, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetSubtitleOutputMode(int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetTiming(double, LONGLONG) override { return E_NOTIMPL; }

private:
    std::vector<Group> groups_;
    std::vector<int> kinds_;
    std::vector<std::wstring> names_;
};

}  // namespace

// In "sami", language 1 is preferred, but its group has two languages and no flag, so the first
// pass refuses it and leaves the group off. The SAMI pass then selects language 0, and the group
// still stays off. In "sami flagged" the flag lets the first pass select language 1 and switch the
// group on.
TEST(SubtitleLanguage, ThePassesPickPreferredThenSamiThenAPictureLanguage)
{
    struct Case {
        const char* name;
        std::vector<Group> groups;
        std::vector<int> kinds;
        // Counted over all groups: English, first in the second group of "preferred", is 1.
        int selected;
        // Compared as a whole map, so a group that is touched without being listed here fails the
        // case.
        std::map<int, BOOL> states;
        bool streamPicked;
    } const cases[] = {
        // English is preferred; every group before it is switched off.
        {"preferred", {{FALSE, {L"Korean"}}, {FALSE, {L"English", L"German"}}}, {}, 1, {{0, FALSE}, {1, TRUE}}, false},
        // "en" inside a word is no English: French stays unchosen.
        {"whole code", {{FALSE, {L"French", L"English"}}}, {}, 1, {{0, TRUE}}, false},
        // A preferred SAMI language of a two-language group without its flag
        // is left; the SAMI pass then takes the first SAMI language.
        {"sami", {{FALSE, {L"movie.smi KRCC", L"movie.smi ENCC"}}}, {}, 0, {{0, FALSE}}, false},
        {"sami flagged", {{TRUE, {L"movie.smi KRCC", L"movie.smi ENCC"}}}, {}, 1, {{0, TRUE}}, false},
        // Nothing preferred, no SAMI: group 0 and the first picture language.
        {"fallback", {{FALSE, {L"French", L"German", L"Dutch"}}}, {1, 2, 2}, 1, {{0, TRUE}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GroupedSubtitles subtitles(c.groups, c.kinds);
        // A count rather than a flag, so that a second call would fail the case too.
        int picks = 0;
        EXPECT_TRUE(SelectSubtitleLanguage(
            &subtitles, [](const wchar_t* name) { return NameHasLanguageMarker(name, 1); }, [&] { ++picks; }));
        EXPECT_EQ(subtitles.selected, c.selected);
        EXPECT_EQ(subtitles.states, c.states);
        EXPECT_EQ(picks, c.streamPicked ? 1 : 0);
    }
    // No groups give a language count of 0. The first callback would prefer any name and the
    // second fails the test when called, so a pass that ran regardless would show.
    GroupedSubtitles none({});
    EXPECT_FALSE(SelectSubtitleLanguage(
        &none, [](const wchar_t*) { return true; }, [] { FAIL(); }));
    EXPECT_TRUE(none.states.empty());
}
