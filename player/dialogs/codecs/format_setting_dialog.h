// The editor of the snapshot text template, under a read-only explanation
// of its tokens; line ends show as lines whatever mixture came in.
#pragma once

#include "platform/mfcwin/dialog.h"

class CFormatSettingDialog : public CDialog {
public:
    explicit CFormatSettingDialog(CWnd* parent);

    CString m_explanation;
    CString m_template;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

// Every line end as "\r\n".
CString NormaliseLineEnds(const CString& text);
