#include "crashhandler/info_dialog.h"

#include "framework/ui/dialog_template.h"

namespace CrashHandler {

INT_PTR CInfoDialog::DoModal()
{
    DialogTemplate t(DS_MODALFRAME | DS_CENTER | DS_SETFOREGROUND | WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_TOPMOST,
                     300, 180, kInfoDialogCaption);
    t.AddItem(ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER, 7, 7, 286, 140, kReportEditId,
              0x0081, L"");
    t.AddItem(BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 155, 180, 16, IDOK, 0x0080, L"자동으로 오류를 보고합니다(&R)");
    t.AddItem(BS_PUSHBUTTON | WS_TABSTOP, 213, 155, 80, 16, IDCANCEL, 0x0080, L"닫기(&C)");
    return t.DoModal(nullptr, Proc, reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK CInfoDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        auto* self = reinterpret_cast<CInfoDialog*>(lParam);
        ::SetDlgItemTextW(dialog, kReportEditId, self->m_report.c_str());
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            ::EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        break;
    case WM_CLOSE: ::EndDialog(dialog, IDCANCEL); return TRUE;
    }
    return FALSE;
}

}  // namespace CrashHandler
