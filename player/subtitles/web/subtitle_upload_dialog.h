#pragma once
// The user's subtitle sent to the web service: the service's notice to agree
// to, the file names and the fields the service keeps with it. The upload
// runs on the calling thread.
#include <functional>
#include <string>

#include "platform/mfcwin/afxwin.h"

class CSubtitleUploadDialog : public CDialog {
public:
    CSubtitleUploadDialog();
    ~CSubtitleUploadDialog() override;

    // Set by the view before the dialog opens. The login is held only while
    // the dialog lives and goes nowhere but into the upload form.
    CString m_mediaPath, m_subtitlePath, m_mediaHash, m_subtitleHash, m_mediaSize;
    std::wstring m_memberId, m_memberPassword;
    CString m_language;

    // The program's result-message box (2 for OK); the view's pause; the
    // browser. Tests record them.
    std::function<int(int code, const wchar_t* text)> showResult;
    std::function<void()> pausePlayback;
    std::function<bool(const wchar_t* address)> openPage;

    // The six languages of the list, in order.
    static constexpr int kLanguageCount = 6;
    static const wchar_t* const kLanguages[kLanguageCount];

    afx_msg void OnUpload();
    afx_msg void OnRemindResultClicked();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // A refusal or failure for the error box, with the control to focus.
    struct _SubtitleUploadError {
        int control;
        std::wstring message;
    };
    void Upload();
    CString SelectedLanguage();

    CString m_mediaFileName, m_subtitleFileName, m_mediaName, m_source, m_message;
};
