// The modeless dialog in which the user picks the pixel shaders of the
// shader folder (check boxes) and orders the active ones.
#pragma once

#include <functional>
#include <string>

#include "platform/mfcwin/afxcmn.h"
#include "platform/mfcwin/dialog.h"
#include "player/ui/controls/check_list_ctrl.h"

#include "player/video/pixel_shader_dialog_res.h"
#include "player/video/pixel_shader_list.h"

// Sent by the shader list after a row's check box was toggled; the row
// index in lParam.
constexpr UINT kShaderCheckToggled = kMsgListCheckFlipped;

class CPixelShaderDialog : public CDialog {
public:
    enum { IDD = IDD_PIXEL_SHADER };
    using Load = std::function<std::wstring()>;
    // store: where the active list goes after each change, load: where it
    // comes from at start; by default the option Video "UsingPixelShaders",
    // applied at once after each store.
    explicit CPixelShaderDialog(PixelShaderList::Store store = nullptr, Load load = nullptr);

    BOOL Create(CWnd* parent) { return CDialog::Create(IDD, parent); }
    const PixelShaderList& List() const { return m_list; }
    std::wstring ActiveRowText(int row) const;
    int ActiveRowCount() const;

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;

    afx_msg void OnReload();
    afx_msg void OnUp();
    afx_msg void OnDown();
    afx_msg void OnDelete();
    afx_msg void OnUncheckAll();
    afx_msg void OnOpenFolder();
    afx_msg LRESULT OnCheckToggled(WPARAM, LPARAM row);
    DECLARE_MESSAGE_MAP()

private:
    void Scan();
    void Refresh();
    std::vector<int> SelectedActiveRows() const;
    static void StoreOption(const std::wstring& text);
    static std::wstring LoadOption();

    Load m_load;
    CCheckListCtrl m_shaders;
    CYarListCtrl m_active;
    PixelShaderList m_list;
};
