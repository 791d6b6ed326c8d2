// The column titles over a list view; it takes no input.
#pragma once

#include "overlay/d3dui/d3d_window.h"

#include <string>
#include <vector>

enum : UINT32 { kColumnLeft = 0, kColumnRight = 1, kColumnCentre = 2 };

// The text alignment (DT_LEFT, DT_RIGHT or DT_CENTER) of a column format.
inline DWORD ColumnAlignment(UINT32 format)
{
    return format == kColumnRight ? DT_RIGHT : format == kColumnCentre ? DT_CENTER : DT_LEFT;
}

struct HeaderColumn {
    std::wstring text;
    int width = 0;
    UINT32 format = kColumnLeft;
};

class D3DHeaderCtrl : public D3DWindow {
public:
    D3DHeaderCtrl() : D3DWindow(kHeaderKind) {}

    HRESULT DrawBackground(D3DWindowRenderer* renderer) override;

    int InsertColumn(int index, const wchar_t* title, UINT32 format, int width);
    void SetColumnText(const wchar_t* title, int index);
    int GetColumnCount() const { return static_cast<int>(columns_.size()); }
    UINT32 GetColumnFormat(int index) const;
    bool GetColumnRect(int index, RECT* rect) const;
    const std::wstring& ColumnText(int index) const { return columns_.at(index).text; }

private:
    std::vector<HeaderColumn> columns_;
};
