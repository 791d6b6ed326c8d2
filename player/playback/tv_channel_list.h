// The list of stored TV channels on the options window's Device page: one row
// a channel, double-click tunes it, the delete button removes the selection.
#pragma once

#include "platform/mfcwin/afxcmn.h"

struct TVChannel;

namespace OvMMPlayer {
class HandlerView;
}

class CTVChannelListCtrl : public CListCtrl {
public:
    // The view that tunes a double-clicked channel (may be null).
    void SetView(OvMMPlayer::HandlerView* view) { m_view = view; }

    bool InitColumns();
    int AddChannel(const TVChannel& channel);
    // Removes the selected rows and their channels, last row first.
    void DeleteSelected();
    // The channel of a row looked up in the store and tuned; false when the
    // channel is no longer stored or does not tune.
    bool TuneRow(int row);

protected:
    afx_msg void OnDoubleClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    int RowNumber(int row, int column) const;

    OvMMPlayer::HandlerView* m_view = nullptr;
};
