#include "player/settings/language_lookup.h"

#include "player/settings/director.h"

// TEMPORARY until the language service lands.
namespace OvMMPlayer::Option {

LanguageText* Director::GetLanguageText() const { return nullptr; }

bool LookupControlTexts(const wchar_t*, std::vector<std::wstring>&, int) { return false; }
bool LookupTitle(const wchar_t*, std::wstring&) { return false; }
bool LookupAttribute(std::wstring&, const wchar_t*, const wchar_t*, const wchar_t*) { return false; }

}  // namespace OvMMPlayer::Option
