#include "framework/text/ui_text.h"

#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"

CString GetUiText(const wchar_t* path)
{
    return CString(Singleton<LanguageText>::Instance()->GetText(path).c_str());
}
