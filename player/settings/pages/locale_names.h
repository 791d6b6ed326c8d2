#pragma once
// The system's locales as the DVD language combos list them: "language
// (country)" in English, in ascending order of that text.
#include <windows.h>

#include <map>
#include <string>
#include <vector>

namespace OvMMPlayer::Option {

class LocaleNames {
public:
    // Enumerates the locales once; later calls change nothing.
    void Build();
    int GetCount() const { return static_cast<int>(m_ordered.size()); }
    const std::wstring& GetName(int position) const { return m_ordered[position].first; }
    LCID GetLocale(int position) const { return m_ordered[position].second; }
    // Position of the locale's name in the ordered list, -1 when not listed.
    int PositionOf(LCID locale) const;

    static std::wstring NameOf(LCID locale);  // empty when unknown

private:
    static BOOL CALLBACK OnLocale(LPWSTR text);

    bool m_built = false;
    std::vector<std::pair<std::wstring, LCID>> m_ordered;
    std::map<LCID, std::wstring> m_names;
};

}  // namespace OvMMPlayer::Option
