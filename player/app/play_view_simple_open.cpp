// The view's two simple open windows, for media and for subtitle files: made
// on first show, then shown again centred on the view with the remembered
// folder, hidden but kept until the view goes.
#include "player/app/play_view.h"

#include "player/app/open_dialogs/simple_open_dialog.h"

void CPlayView::SimpleOpenDeleter::operator()(CSimpleOpenDialog* dialog) const
{
    if (dialog->GetSafeHwnd())
        dialog->DestroyWindow();
    delete dialog;
}

CSimpleOpenDialog* CPlayView::GetSimpleOpenDialog(int mode) const
{
    return mode == 0 || mode == 1 ? m_simpleOpenDialog[mode].get() : nullptr;
}

namespace {

template <class Holder>
void ToggleSimpleOpen(CPlayView* view, Holder& holder, int mode, int show)
{
    if (!show) {
        if (holder && holder->GetSafeHwnd())
            holder->ShowWindow(SW_HIDE);
        return;
    }
    if (!holder) {
        Holder made(new (std::nothrow) CSimpleOpenDialog(mode, view));
        if (made && made->Create())
            holder = std::move(made);
    }
    if (holder && holder->GetSafeHwnd()) {
        holder->CenterWindow(view);
        holder->ShowWindow(SW_SHOW);
        holder->ShowInitialFolder();
    }
    view->ShowMouseCursor(true);
}

}  // namespace

void CPlayView::ShowSimpleOpenDialog(int show)
{
    ToggleSimpleOpen(this, m_simpleOpenDialog[0], 0, show);
}

void CPlayView::ShowSimpleOpenSubtitleDialog(int show)
{
    ToggleSimpleOpen(this, m_simpleOpenDialog[1], 1, show);
}
