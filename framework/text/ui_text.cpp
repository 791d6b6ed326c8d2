#include "framework/text/ui_text.h"

#include "framework/language/language_document.h"
#include "framework/threading/singleton.h"

CString GetUiText(const wchar_t* path)
{
    return CString(Singleton<LanguageText>::Instance()->GetText(path).c_str());
}

CString GetUiItemText(const wchar_t* path, int index)
{
    return CString(Singleton<LanguageText>::Instance()->GetItemText(path, index).c_str());
}

void SetUiText(HWND window, int control, const wchar_t* path)
{
    const CString text = GetUiText(path);
    if (text.IsEmpty() || !window)
        return;
    if (control == 0)
        ::SetWindowTextW(window, text);
    else
        ::SetDlgItemTextW(window, control, text);
}

void SetUiTexts(HWND window, std::span<const UiTextRow> rows)
{
    for (const UiTextRow& row : rows)
        SetUiText(window, row.control, row.path);
}
