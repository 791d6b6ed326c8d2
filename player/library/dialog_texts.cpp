/*
 * Walks a list of control id and text path pairs, handing each to SetUiText.
 */
#include "player/library/dialog_texts.h"

#include "framework/text/ui_text.h"

namespace OvMMPlayer {

void ApplyDialogTexts(HWND dialog, std::initializer_list<DialogText> texts)
{
    for (const DialogText& t : texts)
        SetUiText(dialog, t.id, t.path);
}

}  // namespace OvMMPlayer
