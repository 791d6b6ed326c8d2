// The single-selection list of texts; the combo box's drop-down list, so its
// notifications (selection changed, clicked, dismissed) are shaped for that.
#pragma once

#include "overlay/d3dui/d3d_scroll_bar.h"
#include "overlay/d3dui/d3d_window.h"

#include <memory>
#include <string>
#include <vector>

// Sent to the parent's OnCommand.
enum : int { kListSelChanged = 0x5000, kListClicked = 0x5001, kListDismissed = 0x5002 };

struct ListItem {
    std::wstring text;
    UINT32 value = 0;
};

// Rows of fixed height from the font, two pixels apart, counted from a top.
namespace D3DRows {
inline int Pitch(int fontHeight) { return fontHeight + 8; }
inline RECT Row(int left, int top, int right, int index, int fontHeight)
{
    return RECT{left + 2, top + index * Pitch(fontHeight) + 2, right - 2, top + (index + 1) * Pitch(fontHeight)};
}
// The bar's row delta for a scroll code; false for a code that does not scroll.
bool DeltaOf(int code, int value, const D3DScrollBar& bar, int* delta);
}  // namespace D3DRows

class D3DListBox : public D3DWindow {
public:
    D3DListBox();

    void OnKillFocus() override;
    int OnLButtonDown(WPARAM keys, POINT& point) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    int OnMouseWheel(UINT16, POINT&) override { return 1; }
    void OnSize(int width, int height) override;
    int OnScroll(int code, int value, D3DWindow* bar) override;
    bool OnCreate() override;
    HRESULT DrawBackground(D3DWindowRenderer* renderer) override;
    virtual HRESULT FillBackground(D3DWindowRenderer* renderer);

    int InsertString(const wchar_t* text, int index);
    int GetCount() const { return static_cast<int>(items_.size()); }
    int GetItemText(int index, std::wstring* text) const;
    int SetCurSel(int index);
    bool GetItemRect(int index, RECT* rect);
    int ItemFromPoint(POINT point);
    void UpdateScrollBar();
    void ScrollBy(int delta);
    // Empties the list (the file dialog's drive list is refilled this way).
    void ResetContent();

    D3DScrollBar* ScrollBar() const { return bar_.get(); }
    int selection = -1;
    int firstVisible = 0;
    int lastVisible = 0;

private:
    void Tell(int code);

    std::vector<ListItem> items_;
    std::unique_ptr<D3DScrollBar> bar_;
};
