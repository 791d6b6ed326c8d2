/*
 * Matches subtitle names against small marker tables and uses the answer to switch on a group of
 * the subtitle transform and select a language. SelectSubtitleLanguage reads the names once, then
 * runs its passes until one has chosen. WalkGroupsFor finds the group a language index falls in
 * and switches off the groups it passes. Names are lowered before they are compared, so markers
 * must be written in lower case.
 */
#include "player/playback/subtitle_language.h"

#include <windows.h>

#include <string>
#include <vector>

#include "platform/ovavf/ovavf_interfaces.h"

namespace OvMMPlayer {

namespace {

struct Marker {
    const wchar_t* text;
    bool code;  // a Latin code, matched only at the start of a word
};

// Both tables must hold exactly four entries, the fixed count NameHasLanguageMarker loops over.
const Marker kKorean[] = {{L"\xD55C\xAD6D", false}, {L"\xD55C\xAE00", false}, {L"kor", true}, {L"kr", true}};
const Marker kEnglish[] = {{L"\xC601\xC5B4", false}, {L"\xC601\xBB38", false}, {L"en", true}, {L"us", true}};

bool IsLatinLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

bool ContainsAtWordStart(const std::wstring& text, const wchar_t* code)
{
    // In "french en" the "en" at 2 follows a letter and is passed over; the one at 7 follows a
    // space and counts. A digit or a Hangul character before the code also lets it count.
    for (size_t at = text.find(code); at != std::wstring::npos; at = text.find(code, at + 1))
        if (at == 0 || !IsLatinLetter(text[at - 1]))
            return true;
    return false;
}

std::wstring LowerTrimmed(const wchar_t* name)
{
    std::wstring text = name ? name : L"";
    if (!text.empty())
        CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    const size_t first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return {};
    const size_t last = text.find_last_not_of(L" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool IsSamiName(const std::wstring& lowerName)
{
    return lowerName.find(L".smi") != std::wstring::npos;
}

// Visits the groups in order, disabling each; in the group holding the
// language, enable(flag, languages in the group) decides. True when that
// group was enabled (the walk stops there).
bool WalkGroupsFor(ovavf::ISubtitleControl* s, int language, const std::function<bool(BOOL, int)>& enable)
{
    int groups = 0;
    if (FAILED(s->GetGroupCount(&groups)))
        return false;
    // Languages are numbered on through the groups: with groups of 1 and 2 languages, the second
    // group covers indexes 1 and 2.
    int first = 0;
    for (int g = 0; g < groups; ++g) {
        int count = 0;
        if (FAILED(s->GetGroupLanguageCount(g, &count)))
            count = 0;
        // Switched off before enable is asked, so a refused group stays off and the walk goes on
        // through the rest.
        s->SetGroupState(g, FALSE);
        if (language >= first && language < first + count) {
            BOOL flag = FALSE;
            if (FAILED(s->GetGroupFlag(g, &flag)))
                flag = FALSE;
            if (enable(flag, count)) {
                s->SetGroupState(g, TRUE);
                return true;
            }
        }
        first += count;
    }
    return false;
}

}  // namespace

bool NameHasLanguageMarker(const wchar_t* name, int language)
{
    const Marker* markers = language == 0 ? kKorean : language == 1 ? kEnglish : nullptr;
    if (!markers)
        return false;
    const std::wstring text = LowerTrimmed(name);
    for (int i = 0; i < 4; ++i) {
        const Marker& m = markers[i];
        if (m.code ? ContainsAtWordStart(text, m.text) : text.find(m.text) != std::wstring::npos)
            return true;
    }
    return false;
}

bool SelectSubtitleLanguage(ovavf::ISubtitleControl* s, const std::function<bool(const wchar_t*)>& preferred,
                            const std::function<void()>& pickStream)
{
    int count = 0;
    if (!s || FAILED(s->GetLanguageCount(&count)) || count < 1)
        return false;
    std::vector<std::wstring> names(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        LPWSTR name = nullptr;
        if (SUCCEEDED(s->GetLanguageName(i, &name)) && name)
            names[i] = name;
        // A name that could not be read stays empty in the list, which keeps the indexes in step;
        // freeing null does nothing.
        CoTaskMemFree(name);
    }

    bool chosen = false;
    for (int i = 0; i < count; ++i) {
        if (!preferred(names[i].c_str()))
            continue;
        // Only the first preferred language is considered.
        const bool sami = IsSamiName(LowerTrimmed(names[i].c_str()));
        // A SAMI language needs its group's flag unless it is alone in the group; if refused, it
        // is left to the next pass.
        if (WalkGroupsFor(s, i, [sami](BOOL flag, int n) { return !sami || flag || n < 2; })) {
            s->PutSelectedLanguage(i);
            chosen = true;
        }
        break;
    }
    if (!chosen) {
        for (int i = 0; i < count; ++i) {
            if (!IsSamiName(LowerTrimmed(names[i].c_str())))
                continue;
            // The walk's result is not used: the language is selected even where its group stays
            // off. As chosen is set before the selection, a failed one moves on to the next SAMI
            // language but still rules out the last pass.
            WalkGroupsFor(s, i, [](BOOL flag, int n) { return flag || n < 2; });
            chosen = true;
            if (SUCCEEDED(s->PutSelectedLanguage(i)))
                break;
        }
    }
    if (!chosen) {
        s->SetGroupState(0, TRUE);
        for (int i = 0; i < count; ++i) {
            int kind = 0;
            if (SUCCEEDED(s->GetLanguageKind(i, &kind)) && kind == 2) {
                s->PutSelectedLanguage(i);
                break;
            }
        }
        // pickStream may be empty; preferred may not, as it is called unchecked.
        if (pickStream)
            pickStream();
    }
    return true;
}

}  // namespace OvMMPlayer
