// The overlay's open-address dialog: categories from the address lists of
// the "url" folder, one file each, and the chosen category's addresses.
#pragma once

#include "overlay/d3dui/d3d_dialog.h"

// The dialog's own CreateDialog, not the system's macro of that name.
#undef CreateDialog

#include <memory>
#include <string>

class D3DButton;
class D3DComboBox;
class D3DEdit;
class D3DListView;
class D3DStatic;

class XOSURLDlg : public D3DDialog {
public:
    enum : int {
        kDialogId = 0x8004, kEditId = 0x10019, kCategoryId = 0x1001A, kRefreshId = 0x1001B, kFolderId = 0x1001C,
        kListId = 0x1001D,
    };

    XOSURLDlg();
    ~XOSURLDlg() override;
    bool CreateDialog(D3DWindow* parent);
    bool InitDialog() override;
    bool OnInitDialog() override;
    bool LayoutControls() override;
    void OnLanguageChanged() override;
    int OnCommand(int id, int code, bool bubble) override;
    void OnOK() override;
    void OnCancel() override;
    int OnMouseMove(WPARAM keys, POINT& point) override { return DragOnMouseMove(keys, point); }

    std::wstring GetChosenAddress() const { return chosen_; }
    bool FillCategories();
    void SelectCategory(int index);
    void OnCategoryChanged();
    bool LoadAddressFile(const std::wstring& path);
    void AddAddressRow(const std::wstring& name, const std::wstring& address);

    D3DComboBox* CategoryCombo() const { return combo_.get(); }
    D3DListView* AddressList() const { return list_.get(); }
    D3DEdit* AddressEdit() const { return edit_.get(); }

private:
    void DeleteControls();

    std::unique_ptr<D3DStatic> addressLabel_;
    std::unique_ptr<D3DEdit> edit_;
    std::unique_ptr<D3DStatic> categoryLabel_;
    std::unique_ptr<D3DComboBox> combo_;
    std::unique_ptr<D3DButton> refresh_, folder_;
    std::unique_ptr<D3DListView> list_;
    std::unique_ptr<D3DButton> ok_, cancel_;
    std::wstring chosen_;
};
