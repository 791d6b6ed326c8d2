/*
 * Turns the system's locale ids into two indexes, one sorted by display name for showing and one
 * keyed by id for lookup. Build runs the enumeration, whose callback collects the ids, and then
 * names them. Until Build has run, the count is 0 and PositionOf gives -1.
 */
#include "player/settings/pages/locale_names.h"

#include <algorithm>
#include <cwchar>

namespace OvMMPlayer::Option {

namespace {

// EnumSystemLocalesW passes no context, so the list being built is held here
// for the length of one enumeration on the user-interface thread.
std::vector<LCID>* g_collecting = nullptr;

std::wstring Info(LCID locale, LCTYPE type)
{
    wchar_t text[128] = {};
    return GetLocaleInfoW(locale, type, text, 128) > 0 ? std::wstring(text) : std::wstring();
}

}  // namespace

BOOL CALLBACK LocaleNames::OnLocale(LPWSTR text)
{
    // The id arrives as hexadecimal text: "00000409" becomes 0x409, which is 1033.
    if (g_collecting && text)
        g_collecting->push_back(static_cast<LCID>(wcstoul(text, nullptr, 16)));
    return TRUE;
}

std::wstring LocaleNames::NameOf(LCID locale)
{
    const std::wstring language = Info(locale, LOCALE_SENGLANGUAGE);
    const std::wstring country = Info(locale, LOCALE_SENGCOUNTRY);
    if (language.empty())
        return {};
    return language + L" (" + country + L")";
}

void LocaleNames::Build()
{
    if (m_built)
        return;
    m_built = true;
    std::vector<LCID> locales;
    g_collecting = &locales;
    EnumSystemLocalesW(OnLocale, LCID_SUPPORTED);
    g_collecting = nullptr;
    std::map<std::wstring, LCID> byName;
    for (LCID locale : locales) {
        const std::wstring name = NameOf(locale);
        if (name.empty())
            continue;
        // When two locales share a name, emplace keeps the first here while m_names records both,
        // so PositionOf gives both the same row.
        byName.emplace(name, locale);
        m_names.emplace(locale, name);
    }
    m_ordered.assign(byName.begin(), byName.end());
}

int LocaleNames::PositionOf(LCID locale) const
{
    auto named = m_names.find(locale);
    if (named == m_names.end())
        return -1;
    // The comparison looks at names alone, so the 0 plays no part; the search works because
    // m_ordered was copied from a map in the same order.
    auto at = std::lower_bound(m_ordered.begin(), m_ordered.end(), std::make_pair(named->second, LCID(0)),
                               [](const auto& a, const auto& b) { return a.first < b.first; });
    return at != m_ordered.end() && at->first == named->second ? static_cast<int>(at - m_ordered.begin()) : -1;
}

}  // namespace OvMMPlayer::Option
