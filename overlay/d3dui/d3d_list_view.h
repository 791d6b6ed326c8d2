// The multi-column list: a header of column titles over striped rows of
// cells with small icons, one selection, scrolled by whole rows.
#pragma once

#include "overlay/d3dui/d3d_header_ctrl.h"
#include "overlay/d3dui/d3d_scroll_bar.h"
#include "overlay/d3dui/d3d_window.h"

#include <string>
#include <vector>

class D3DFont;
class D3DSysImageList;

enum : int { kListViewPress = 0x6000, kListViewDoubleClick = 0x6001 };

struct ListViewCell {
    std::wstring text;
    int image = -1;
};

// What a press or double click reports to the parent.
struct ListViewNotify {
    UINT32 code;
    INT32 row;
    UINT32 reserved;
    bool selectionChanged;
    INT32 x, y;
};

class D3DListView : public D3DWindow {
public:
    D3DListView();

    int OnLButtonDown(WPARAM keys, POINT& point) override { return Press(kListViewPress, point); }
    int OnLButtonDblClk(WPARAM keys, POINT& point) override { return Press(kListViewDoubleClick, point); }
    int OnMouseWheel(UINT16 delta, POINT& point) override;
    void OnSize(int width, int height) override;
    int OnScroll(int code, int value, D3DWindow* bar) override;
    void SetStyle(UINT32 flags) override;
    bool OnCreate() override;
    HRESULT DrawBorder(D3DWindowRenderer*, bool) override { return 0; }
    HRESULT DrawBackground(D3DWindowRenderer* renderer) override;
    virtual HRESULT DrawRow(D3DWindowRenderer* renderer, int row, D3DFont* font);

    int InsertColumn(int width, int index, const wchar_t* title, UINT32 format);
    int InsertItem(int index, const wchar_t* text, int image);
    bool SetItemText(int row, int column, const wchar_t* text);
    bool GetItem(int row, int column, ListViewCell* cell) const;
    std::wstring GetItemText(int row, int column) const;
    int GetItemCount() const { return static_cast<int>(rows_.size()); }
    void DeleteAllItems();
    void ScrollBy(int delta);
    void UpdateScrollBar();
    // The row and column under an absolute point; -1 for none.
    int HitTest(POINT point, int* column);
    bool GetRowRect(int row, RECT* rect);
    bool GetCellRect(int row, int column, RECT* rect);

    // The notification being reported, while the parent's OnCommand runs:
    // its code argument carries only the notification code, as an address
    // does not fit in it.
    const ListViewNotify* CurrentNotify() const { return notify_; }
    D3DHeaderCtrl& Header() { return header_; }
    D3DScrollBar& VerticalBar() { return vbar_; }

    D3DSysImageList* imageList = nullptr;
    int firstVisible = 0;
    int selection = -1;
    int lastVisible = 0;

private:
    int Press(UINT32 code, const POINT& point);
    void Layout();
    int BarWidth() const;

    D3DHeaderCtrl header_;
    D3DScrollBar vbar_;
    D3DScrollBar hbar_;
    std::vector<std::vector<ListViewCell>> rows_;
    const ListViewNotify* notify_ = nullptr;
};
