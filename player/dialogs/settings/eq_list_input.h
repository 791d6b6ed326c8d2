#pragma once
// The equaliser preset name box: a caption, a prompt and one name.
#include <string>

#include "platform/mfcwin/afxwin.h"
#include "player/ui/skin/cfg_skin_dlg.h"

class CDlgEqListInput : public OvMMPlayer::CfgSkinDlg {
public:
    CDlgEqListInput(const wchar_t* caption, const wchar_t* prompt, const wchar_t* text, CWnd* parent = nullptr);

    void SetCaption(const wchar_t* caption) { m_caption = caption ? caption : L""; }
    void SetPrompt(const wchar_t* prompt) { m_prompt = prompt ? prompt : L""; }
    void SetInputText(const wchar_t* text) { m_text = text ? text : L""; }
    // The name entered at OK; the initial text after Cancel.
    const std::wstring& GetInputText() const { return m_text; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;

private:
    std::wstring m_caption;
    std::wstring m_prompt;
    std::wstring m_text;
};

// The name box as the equaliser preset commands ask for it; true on OK.
bool AskEqPresetName(const std::wstring& caption, const std::wstring& prompt, std::wstring& text);
