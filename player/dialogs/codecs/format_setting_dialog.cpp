/*
 * Shows an editable text and its explanation, both converted on opening to the "\r\n" that a
 * Windows edit control needs to break lines.
 */
#include "player/dialogs/codecs/format_setting_dialog.h"

#include "platform/mfcwin/ddx.h"
#include "player/dialogs/codecs/codec_dialogs_res.h"

CString NormaliseLineEnds(const CString& text)
{
    CString result = text;
    // Reducing to "\n" first keeps an existing "\r\n" from growing into "\r\r\n".
    result.Replace(L"\r\n", L"\n");
    result.Replace(L"\n", L"\r\n");
    return result;
}

CFormatSettingDialog::CFormatSettingDialog(CWnd* parent) : CDialog(IDD_FORMAT_SETTING, parent) {}

void CFormatSettingDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_FS_EXPLANATION, m_explanation);
    DDX_Text(pDX, IDC_FS_TEMPLATE, m_template);
}

BOOL CFormatSettingDialog::OnInitDialog()
{
    // The base call copies the members into the controls, so the conversion must come before it.
    m_explanation = NormaliseLineEnds(m_explanation);
    m_template = NormaliseLineEnds(m_template);
    return CDialog::OnInitDialog();
}
