#pragma once
// The crash notice: the report and a choice between reporting and closing.
#include <windows.h>

#include <string>

namespace CrashHandler {

inline constexpr int kInfoDialogId = 1000;
inline constexpr int kReportEditId = 1000;
inline constexpr wchar_t kInfoDialogCaption[] = L"오류 - 처리되지 않은 예외가 있습니다.";

class CInfoDialog {
public:
    explicit CInfoDialog(std::wstring report) : m_report(std::move(report)) {}
    // IDOK to report, IDCANCEL to close; -1 when the dialog could not be shown.
    INT_PTR DoModal();

    std::wstring m_report;

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace CrashHandler
