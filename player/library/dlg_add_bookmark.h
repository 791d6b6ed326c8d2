// Asks for the name of a new bookmark at the current position, showing the
// captured frame. The caller stores the bookmark after OK.
#pragma once

#include "platform/mfcwin/dialog.h"
#include "player/library/library_dialogs_res.h"
#include "player/ui/controls/image_static.h"

class CDlgAddBookmark : public CDialog {
public:
    enum { IDD = IDD_ADD_BOOKMARK };
    explicit CDlgAddBookmark(CWnd* parent = nullptr);

    // The DIB stays the caller's and must live until the dialog closes.
    void SetThumbnail(const BYTE* dib, long size);
    void SetPosition(int seconds) { m_position = seconds; }
    void SetName(const CString& name) { m_name = name; }
    CString GetName() const { return m_name; }
    CImageStatic& GetPicture() { return m_pictureStatic; }

    BOOL Create(CWnd* parent) { return CDialog::Create(IDD, parent); }
    void OnOK() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void ShowPicture();

    int m_position = 0;
    CString m_name;
    CString m_time;
    const BYTE* m_dib = nullptr;
    long m_dibSize = 0;
    CImageStatic m_pictureStatic;  // shows the caller's DIB fitted to its size
};
