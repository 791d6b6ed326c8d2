/*
 * Fills a combo box with the audio renderers and an array with their names in step, so that one
 * row number indexes both; this needs a combo box that does not sort its rows.
 */
#include "player/dialogs/settings/renderer_combo.h"

#include "framework/dshow/device_lists.h"
#include "framework/threading/singleton.h"

namespace audio_renderer_combo {

void Fill(CWnd* combo, CStringArray& names, const wchar_t* autoText, const CString& selected)
{
    // Emptied before the window check, so that without a combo box SelectedName finds no row and
    // returns false.
    names.RemoveAll();
    if (!combo || !combo->GetSafeHwnd())
        return;
    combo->SendMessage(CB_RESETCONTENT);
    combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(autoText));
    names.Add(kAutoSelect);
    AudioRendererList* renderers = Singleton<AudioRendererList>::Instance();
    for (int i = 0; i < renderers->GetCount(); ++i) {
        combo->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(renderers->GetFriendlyName(i).GetString()));
        names.Add(renderers->GetDisplayName(i));
    }
    int row = 0;
    for (int i = 0; i < names.GetSize(); ++i)
        if (names[i] == selected) {
            row = i;
            break;
        }
    combo->SendMessage(CB_SETCURSEL, row);
}

bool SelectedName(CWnd* combo, const CStringArray& names, CString& name)
{
    // CB_GETCURSEL gives -1 when nothing is selected, the same value used here for a null combo.
    const int row = combo ? static_cast<int>(combo->SendMessage(CB_GETCURSEL)) : -1;
    if (row < 0 || row >= names.GetSize())
        return false;
    name = names[row];
    return true;
}

}  // namespace audio_renderer_combo
