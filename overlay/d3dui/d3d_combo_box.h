// The drop-down selection box: a read-only edit showing the choice, an arrow
// button and a list that drops below the field (a child outside the combo's
// own rectangle, which child rectangles are not cut to).
#pragma once

#include "overlay/d3dui/d3d_window.h"

#include <memory>
#include <string>

class D3DButton;
class D3DEdit;
class D3DListBox;

// Sent to the parent's OnCommand when the user picked another item.
constexpr int kComboSelChanged = 0x2000;

class D3DComboBox : public D3DWindow {
public:
    D3DComboBox();
    ~D3DComboBox() override;

    void OnSize(int, int) override { Layout(); }
    int OnCommand(int id, int code, bool bubble) override;
    void SetStyle(UINT32 flags) override;
    bool OnCreate() override;

    int AddString(int index, const wchar_t* text);
    int SetCurSel(int index);
    int GetCurSel() const;
    int GetItemText(int index, std::wstring* text) const;

    D3DEdit* Edit() const { return edit_.get(); }
    D3DButton* DropButton() const { return button_.get(); }
    D3DListBox* List() const { return list_.get(); }
    int dropHeightLimit = 100;

private:
    void Layout();
    // Height of the list's rows from its top, as far as the limit allows.
    int DropHeight() const;
    void Drop();

    std::unique_ptr<D3DEdit> edit_;
    std::unique_ptr<D3DButton> button_;
    std::unique_ptr<D3DListBox> list_;
};
