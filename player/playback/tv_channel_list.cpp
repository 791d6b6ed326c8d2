/*
 * Fills a report list with stored channels and turns a row back into a store key when the user
 * deletes or tunes it. The rows keep no pointer or index to a record: the cable and digital flags
 * and the physical number are written as cell text by AddChannel and parsed again by RowNumber.
 * InitColumns has to run before rows are added, since those cells need their columns.
 */
#include "player/playback/tv_channel_list.h"

#include "framework/text/ui_text.h"
#include "player/playback/handler_view.h"
#include "player/playback/tv_channel_store.h"

#include <cwchar>
#include <vector>

namespace {

// The values are the column indexes of the control, so their order must match the table in
// InitColumns. kCable and kDigital have width 0 and carry part of the row's key out of sight.
enum Column { kChannel, kName, kType, kPhysical, kCable, kDigital, kHidden, kColumns };

}  // namespace

BEGIN_MESSAGE_MAP(CTVChannelListCtrl, CListCtrl)
ON_NOTIFY_REFLECT(NM_DBLCLK, OnDoubleClick)
END_MESSAGE_MAP()

bool CTVChannelListCtrl::InitColumns()
{
    // With full row select a click on any column selects the row, not only one on the first
    // column.
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    const struct {
        const wchar_t* title;
        int width;
    } columns[kColumns] = {
        {L"//option/device/tv/list_col_channel", 70}, {L"//option/device/tv/list_col_name", 120},
        {L"//option/device/tv/list_col_type", 70},    {L"//option/device/tv/list_col_physical", 50},
        {nullptr, 0},                                 {nullptr, 0},
        {nullptr, 0},
    };
    for (int i = 0; i < kColumns; ++i)
        InsertColumn(i, columns[i].title ? static_cast<const wchar_t*>(GetUiText(columns[i].title)) : L"",
                     LVCFMT_LEFT, columns[i].width);
    return true;
}

int CTVChannelListCtrl::AddChannel(const TVChannel& channel)
{
    // The control may place the item elsewhere than asked, so the cells below use the row it
    // returned. A negative row means nothing was inserted and goes back to the caller.
    const int row = InsertItem(GetItemCount(), channel.channel_name);
    if (row < 0)
        return row;
    CString number;
    SetItemText(row, kName, channel.name);
    SetItemText(row, kType, TVChannelTypeName(channel.type));
    number.Format(L"%d", channel.physical_channel);
    SetItemText(row, kPhysical, number);
    number.Format(L"%d", channel.is_cable ? 1 : 0);
    SetItemText(row, kCable, number);
    number.Format(L"%d", channel.is_digital ? 1 : 0);
    SetItemText(row, kDigital, number);
    return row;
}

int CTVChannelListCtrl::RowNumber(int row, int column) const
{
    // Text that is empty or not a number parses as 0, so a blank flag cell reads as false.
    return static_cast<int>(wcstol(GetItemText(row, column), nullptr, 10));
}

void CTVChannelListCtrl::DeleteSelected()
{
    // The selection is gathered before anything is deleted, because deleting items changes the
    // selection being walked.
    std::vector<int> rows;
    POSITION pos = GetFirstSelectedItemPosition();
    while (pos)
        rows.push_back(GetNextSelectedItem(pos));
    // Going from the bottom keeps the remaining indexes valid: with rows 1 and 3 selected,
    // removing 1 first would move 3 to 2.
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
        // The key is read from the cells, so the store has to be called before the item
        // disappears.
        DeleteTVChannel(RowNumber(*it, kCable) != 0, RowNumber(*it, kDigital) != 0, RowNumber(*it, kPhysical));
        DeleteItem(*it);
    }
}

bool CTVChannelListCtrl::TuneRow(int row)
{
    // A double-click beside the rows arrives with item -1 and stops here.
    if (row < 0 || row >= GetItemCount())
        return false;
    TVChannel channel;
    // The row shows only part of the record; the virtual numbers needed for a complete channel
    // come from the store.
    if (!QueryTVChannelByPhysical(RowNumber(row, kCable) != 0, RowNumber(row, kDigital) != 0,
                                  RowNumber(row, kPhysical), channel))
        return false;
    return m_view && m_view->TuneChannel(channel);
}

void CTVChannelListCtrl::OnDoubleClick(NMHDR* header, LRESULT* result)
{
    const auto* item = reinterpret_cast<const NMITEMACTIVATE*>(header);
    TuneRow(item->iItem);
    *result = 0;
}
