#include "player/library/dialog_texts.h"

#include "framework/text/ui_text.h"

namespace OvMMPlayer {

void ApplyDialogTexts(HWND dialog, std::initializer_list<DialogText> texts)
{
    for (const DialogText& t : texts) {
        const CString text = GetUiText(t.path);
        if (text.IsEmpty())
            continue;
        if (t.id == 0)
            SetWindowTextW(dialog, text);
        else
            SetDlgItemTextW(dialog, t.id, text);
    }
}

}  // namespace OvMMPlayer
