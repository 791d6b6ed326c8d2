#include "player/app/open_dialogs/open_dialogs.h"

#include "player/app/open_dialogs/media_file_dialog.h"
#include "player/app/open_dialogs/url_dialog.h"

namespace {

class ProgramOpenDialogs : public OvMMPlayer::OpenDialogsPeer {
public:
    // mode 0 media, 1 subtitles; a filter of the caller's own (the DVD's).
    std::vector<std::wstring> ShowFileDialog(int mode, const wchar_t* filter) override
    {
        std::vector<std::wstring> chosen;
        CMediaFileDialog dialog(TRUE, mode == 1, filter);
        if (dialog.DoModal() != IDOK)
            return chosen;
        for (POSITION at = dialog.GetStartPosition(); at;)
            chosen.emplace_back(dialog.GetNextPathName(at).GetString());
        return chosen;
    }
    bool ShowUrlDialog(std::wstring& address, std::wstring& title) override
    {
        // Owned by the main window, so it shows above it.
        CURLDialog dialog(AfxGetMainWnd());
        if (dialog.DoModal() != IDOK)
            return false;
        address = dialog.m_address.GetString();
        title = dialog.m_description.GetString();
        return true;
    }
};

}  // namespace

OvMMPlayer::OpenDialogsPeer* GetProgramOpenDialogs()
{
    static ProgramOpenDialogs dialogs;
    return &dialogs;
}
