// Edits the name of one bookmark, showing its picture.
#pragma once

#include "platform/mfcwin/dialog.h"
#include "platform/mfcwin/gdi.h"
#include "player/library/library_dialogs_res.h"

namespace OvMMPlayer {
class Mark;
}

class CDlgUpdateBookmark : public CDialog {
public:
    enum { IDD = IDD_UPDATE_BOOKMARK };
    explicit CDlgUpdateBookmark(OvMMPlayer::Mark* mark, CWnd* parent = nullptr);

    // Holds the edited text after OK, when the dialog's data exchange has copied it from the
    // control.
    CString GetName() const { return m_name; }
    bool HasPicture() const { return m_picture.GetSafeHandle() != nullptr; }
    BOOL Create(CWnd* parent) { return CDialog::Create(IDD, parent); }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ApplyTexts();

    // Not owned, and null is allowed; OnInitDialog reads name, position and thumbnail from it, so
    // it must still exist then.
    OvMMPlayer::Mark* m_mark;
    CBitmap m_picture;
    CString m_name;
    CString m_time;
};
