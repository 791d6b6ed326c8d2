#include "player/dialogs/settings/dialog_texts.h"

#include "framework/language/language_document.h"
#include "framework/text/ui_text.h"
#include "framework/threading/singleton.h"
#include "platform/mfcwin/wnd.h"

std::wstring DialogText(const wchar_t* path)
{
    return Singleton<LanguageText>::Instance()->GetText(path);
}

void SetDialogText(CWnd* dialog, int control, const wchar_t* path)
{
    SetUiText(dialog->GetSafeHwnd(), control, path);
}
