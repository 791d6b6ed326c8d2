#include "overlay/d3dui/d3d_header_ctrl.h"

#include "overlay/d3dui/d3d_window_renderer.h"

int D3DHeaderCtrl::InsertColumn(int index, const wchar_t* title, UINT32 format, int width)
{
    HeaderColumn column{title ? title : L"", width, format};
    if (index >= 0 && index < GetColumnCount())
        columns_.insert(columns_.begin() + index, std::move(column));
    else
        columns_.push_back(std::move(column));
    return GetColumnCount() - 1;
}

void D3DHeaderCtrl::SetColumnText(const wchar_t* title, int index)
{
    if (index >= 0 && index < GetColumnCount())
        columns_[index].text = title ? title : L"";
}

UINT32 D3DHeaderCtrl::GetColumnFormat(int index) const
{
    return index >= 0 && index < GetColumnCount() ? columns_[index].format : kColumnLeft;
}

bool D3DHeaderCtrl::GetColumnRect(int index, RECT* rect) const
{
    if (index < 0 || index >= GetColumnCount())
        return false;
    int left = rect_.left + 3;
    for (int i = 0; i < index; ++i)
        left += columns_[i].width;
    *rect = RECT{left, rect_.top + 3, left + columns_[index].width, rect_.bottom - 3};
    return true;
}

HRESULT D3DHeaderCtrl::DrawBackground(D3DWindowRenderer* renderer)
{
    D3DFont* font = GetFont();
    if (!font)
        return E_FAIL;
    RECT clip = rect_;
    GetClipRect(&clip);
    HRESULT hr = renderer->FillRect(clip, background_, false);
    for (int i = 0; i < GetColumnCount(); ++i) {
        RECT column;
        GetColumnRect(i, &column);
        if (column.left > clip.right)
            break;
        bool cut = column.right > clip.right;
        if (cut)
            column.right = clip.right - 3;
        RECT title = column;
        InflateRect(&title, -3, 0);
        hr = renderer->DrawText(font, columns_[i].text.c_str(), &title, 0x34 | ColumnAlignment(columns_[i].format),
                                0xff000000);
        if (cut)
            break;
        hr = renderer->DrawVLine3D(column.right, column.top, column.bottom, 0xff808080, 0xffffffff, 1);
    }
    return hr;
}
