#include "player/settings/language_lookup.h"

#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"
#include "player/settings/director.h"

namespace OvMMPlayer::Option {

LanguageText* Director::GetLanguageText() const
{
    return Singleton<LanguageText>::Instance();
}

bool LookupControlTexts(const wchar_t* path, std::vector<std::wstring>& texts, int kind)
{
    return Singleton<LanguageText>::Instance()->LoadControlTexts(path, texts, kind);
}

std::wstring LookupText(const wchar_t* path)
{
    return Singleton<LanguageText>::Instance()->GetText(path);
}

bool LookupTitle(const wchar_t* path, std::wstring& text)
{
    return Singleton<LanguageText>::Instance()->SelectTitle(path, text);
}

bool LookupAttribute(std::wstring& value, const wchar_t* path, const wchar_t* suffix, const wchar_t* name)
{
    return Singleton<LanguageDocument>::Instance()->GetAttribute(value, path, suffix, name);
}

const wchar_t* ControlKindName(int kind)
{
    return LanguageText::KindName(kind);
}

}  // namespace OvMMPlayer::Option
