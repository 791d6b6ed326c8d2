#include "player/dialogs/settings/eq_list_input.h"

#include "player/dialogs/settings/audio_pages_res.h"

namespace {
enum : int { kGroup = 1598, kPrompt = 1599, kName = 1573 };
}

CDlgEqListInput::CDlgEqListInput(const wchar_t* caption, const wchar_t* prompt, const wchar_t* text, CWnd* parent)
    : CfgSkinDlg(L"eqlistinput", IDD_EQ_LIST_INPUT, parent)
{
    SetCaption(caption);
    SetPrompt(prompt);
    SetInputText(text);
}

BOOL CDlgEqListInput::OnInitDialog()
{
    CfgSkinDlg::OnInitDialog();
    SetWindowText(m_caption.c_str());
    SetDlgItemText(kGroup, m_caption.c_str());
    SetDlgItemText(kPrompt, m_prompt.c_str());
    SetDlgItemText(kName, m_text.c_str());
    ApplySkin(nullptr);
    return TRUE;
}

void CDlgEqListInput::OnOK()
{
    CString text;
    GetDlgItemText(kName, text);
    m_text = text.GetString();
    EndDialog(IDOK);
}

bool AskEqPresetName(const std::wstring& caption, const std::wstring& prompt, std::wstring& text)
{
    CDlgEqListInput box(caption.c_str(), prompt.c_str(), text.c_str());
    if (box.DoModal() != IDOK)
        return false;
    text = box.GetInputText();
    return true;
}
