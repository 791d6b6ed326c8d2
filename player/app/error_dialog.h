#pragma once
// A longer error text in a scrollable, read-only box with one close button.
#include "platform/mfcwin/dialog.h"
#include "platform/mfcwin/stdctrl.h"

class CErrorDialog : public CDialog {
public:
    enum { IDD = 233 };
    explicit CErrorDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    CString m_message;
    CEdit m_edit;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
};
