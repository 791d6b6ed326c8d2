#include "player/subtitles/web/subtitle_upload_dialog.h"

#include <algorithm>
#include <type_traits>

#include "framework/files/path_parts.h"
#include "framework/shell/shell_helpers.h"
#include "framework/text/ui_text.h"
#include "platform/mfcwin/ddx.h"
#include "player/commands/result_codes.h"
#include "player/settings/director.h"
#include "player/settings/page.h"
#include "player/settings/page_index.h"
#include "player/settings/values.h"
#include "player/subtitles/web/service_address.h"
#include "player/subtitles/web/subtitle_web_res.h"
#include "player/web/web_config.h"
#include "player/web/web_requests.h"
#include "player/web/web_result.h"

using OvMMPlayer::Option::GetOptionValue;
using OvMMPlayer::Option::ValueBool;
using OvMMPlayer::Option::ValueString;

namespace {

using OvMMPlayer::Option::kSubtitlePage;
constexpr int kLangLastUpload = 35;
constexpr int kRemindUploadResult = 36;
constexpr int kErrorText = static_cast<int>(0x80000000);

// Commits (and with apply, applies) a Subtitle value that changed.
template <class V, class T>
void SetSubtitleValue(int index, const T& value, bool apply)
{
    auto* target = dynamic_cast<V*>(GetOptionValue(kSubtitlePage, index));
    if (!target || !target->GetOwner())
        return;
    bool changed;
    if constexpr (std::is_same_v<V, ValueString>)
        changed = target->FromString(value);
    else
        changed = target->Set(value);
    if (!changed)
        return;
    target->GetOwner()->CommitValue(target);
    if (apply)
        target->GetOwner()->ApplyValue(target);
}

}  // namespace

const wchar_t* const CSubtitleUploadDialog::kLanguages[kLanguageCount] = {
    L"\uD55C\uAE00", L"\uC601\uC5B4", L"\uC77C\uC5B4", L"\uC911\uAD6D\uC5B4", L"\uD1B5\uD569", L"\uAE30\uD0C0"};

BEGIN_MESSAGE_MAP(CSubtitleUploadDialog, CDialog)
    ON_BN_CLICKED(IDC_UPLOAD_BUTTON, OnUpload)
    ON_BN_CLICKED(IDC_UPLOAD_DONT_REMIND, OnRemindResultClicked)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CSubtitleUploadDialog::CSubtitleUploadDialog()
    : CDialog(IDD_SUBTITLE_UPLOAD, nullptr), showResult([](int, const wchar_t*) { return 1; }), pausePlayback([] {}),
      openPage([](const wchar_t* address) { return OpenURL(address); })
{}

CSubtitleUploadDialog::~CSubtitleUploadDialog()
{
    ::SecureZeroMemory(m_memberPassword.data(), m_memberPassword.size() * sizeof(wchar_t));
}

void CSubtitleUploadDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_UPLOAD_MEDIA_FILE, m_mediaFileName);
    DDV_MaxChars(pDX, m_mediaFileName, 1024);
    DDX_Text(pDX, IDC_UPLOAD_SUBTITLE_FILE, m_subtitleFileName);
    DDV_MaxChars(pDX, m_subtitleFileName, 1024);
    DDX_Text(pDX, IDC_UPLOAD_MEDIA_NAME, m_mediaName);
    DDV_MaxChars(pDX, m_mediaName, 512);
    DDX_Text(pDX, IDC_UPLOAD_SOURCE, m_source);
    DDV_MaxChars(pDX, m_source, 512);
    DDX_CBString(pDX, IDC_UPLOAD_LANGUAGE, m_language);
    DDV_MaxChars(pDX, m_language, 256);
    DDX_Text(pDX, IDC_UPLOAD_MESSAGE, m_message);
    DDV_MaxChars(pDX, m_message, 2048);
}

BOOL CSubtitleUploadDialog::OnInitDialog()
{
    m_mediaFileName = FileNameOf(m_mediaPath.GetString()).c_str();
    m_subtitleFileName = FileNameOf(m_subtitlePath.GetString()).c_str();
    m_mediaName = WithoutExtension(m_subtitleFileName.GetString()).c_str();
    for (const wchar_t* language : kLanguages)
        SendDlgItemMessage(IDC_UPLOAD_LANGUAGE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(language));
    CDialog::OnInitDialog();
    if (CWinApp* app = AfxGetApp())
        if (HICON icon = app->LoadIcon(128))
            SetIcon(icon, TRUE);

    struct Text {
        int id;
        const wchar_t* path;
    };
    const Text texts[] = {
        {0, L"//subtitle_upload_dialog"},
        {IDC_UPLOAD_BUTTON, L"//subtitle_upload_dialog/btn_upload"},
        {IDCANCEL, L"//common/close"},
        {IDC_UPLOAD_NOTICE_GROUP, L"//subtitle_upload_dialog/group_notice"},
        {IDC_UPLOAD_AGREE, L"//subtitle_upload_dialog/radio_agree"},
        {IDC_UPLOAD_DISAGREE, L"//subtitle_upload_dialog/radio_disagree"},
        {IDC_UPLOAD_LABEL_FIRST, L"//subtitle_upload_dialog/text_mediafilename"},
        {IDC_UPLOAD_LABEL_FIRST + 1, L"//subtitle_upload_dialog/text_subtitlename"},
        {IDC_UPLOAD_LABEL_FIRST + 2, L"//subtitle_upload_dialog/text_medianame"},
        {IDC_UPLOAD_LABEL_FIRST + 3, L"//subtitle_upload_dialog/text_source"},
        {IDC_UPLOAD_LABEL_FIRST + 4, L"//subtitle_upload_dialog/text_language"},
        {IDC_UPLOAD_LABEL_FIRST + 5, L"//subtitle_upload_dialog/text_message"},
        {IDC_UPLOAD_DONT_REMIND, L"//subtitle_upload_dialog/dont_remind_result"},
    };
    for (const Text& text : texts) {
        const CString value = GetUiText(text.path);
        if (value.IsEmpty())
            continue;
        if (text.id == 0)
            SetWindowText(value);
        else
            SetDlgItemText(text.id, value);
    }
    CString notice = GetUiText(L"//subtitle_upload_dialog/agreement_text");
    if (!notice.IsEmpty()) {
        notice.Replace(L"\r\n", L"\n");
        notice.Replace(L"\n", L"\r\n");
        SetDlgItemText(IDC_UPLOAD_NOTICE, notice);
    }

    SendDlgItemMessage(IDC_UPLOAD_LANGUAGE, CB_SETCURSEL, 0);
    if (auto* last = dynamic_cast<ValueString*>(GetOptionValue(kSubtitlePage, kLangLastUpload))) {
        for (int i = 0; i < kLanguageCount; ++i)
            if (last->Get() == kLanguages[i]) {
                SendDlgItemMessage(IDC_UPLOAD_LANGUAGE, CB_SETCURSEL, i);
                break;
            }
    }
    CheckRadioButton(IDC_UPLOAD_AGREE, IDC_UPLOAD_DISAGREE, IDC_UPLOAD_AGREE);
    SendDlgItemMessage(IDC_UPLOAD_MEDIA_NAME, EM_SETSEL, static_cast<WPARAM>(-1), 0);
    SendDlgItemMessage(IDC_UPLOAD_MEDIA_NAME, EM_SCROLLCARET);
    auto* remind = dynamic_cast<ValueBool*>(GetOptionValue(kSubtitlePage, kRemindUploadResult));
    CheckDlgButton(IDC_UPLOAD_DONT_REMIND, remind && remind->Get() ? BST_CHECKED : BST_UNCHECKED);
    return TRUE;
}

CString CSubtitleUploadDialog::SelectedLanguage()
{
    const int selected = static_cast<int>(SendDlgItemMessage(IDC_UPLOAD_LANGUAGE, CB_GETCURSEL));
    return selected >= 0 && selected < kLanguageCount ? CString(kLanguages[selected]) : CString();
}

void CSubtitleUploadDialog::OnUpload()
{
    if (!UpdateData(TRUE))
        return;
    try {
        Upload();
    } catch (const _SubtitleUploadError& error) {
        showResult(kErrorText, error.message.c_str());
        if (error.control)
            if (CWnd* control = GetDlgItem(error.control))
                control->SetFocus();
    }
}

void CSubtitleUploadDialog::Upload()
{
    if (IsDlgButtonChecked(IDC_UPLOAD_AGREE) != BST_CHECKED)
        throw _SubtitleUploadError{0, GetUiText(L"//subtitle_upload_dialog/disagree_error").GetString()};
    if (m_mediaName.IsEmpty())
        throw _SubtitleUploadError{IDC_UPLOAD_MEDIA_NAME,
                                   L"Error: " +
                                       std::wstring(GetUiText(L"//subtitle_upload_dialog/text_medianame").GetString()) +
                                       L" is empty..!!"};
    if (showResult(kConfirmUploadSubtitle, nullptr) != kResultConfirmed)
        return;
    m_language = SelectedLanguage();

    OvMMPlayer::Web::SubtitleUpload upload;
    upload.savedId = m_memberId;
    upload.savedPassword = m_memberPassword;
    upload.mediaFileName = m_mediaFileName.GetString();
    upload.subtitleName = m_subtitleFileName.GetString();
    upload.mediaName = m_mediaName.GetString();
    upload.source = m_source.GetString();
    upload.language = m_language.GetString();
    upload.message = m_message.GetString();
    upload.hash = m_mediaHash.GetString();
    upload.subtitleHash = m_subtitleHash.GetString();
    upload.size = _wtoi64(m_mediaSize);
    upload.subtitleFile = m_subtitlePath.GetString();
    std::wstring reply, error;
    if (!OvMMPlayer::Web::RequestSubtitleUpload(upload, reply, error))
        throw _SubtitleUploadError{0, error};

    OvMMPlayer::Web::WebResult result(reply, OvMMPlayer::Web::kResultPath);
    if (!result.IsOk())
        throw _SubtitleUploadError{0, result.GetDescription()};
    auto* quiet = dynamic_cast<ValueBool*>(GetOptionValue(kSubtitlePage, kRemindUploadResult));
    if (!(quiet && quiet->Get()) && showResult(kConfirmUploadSubtitleView, nullptr) == kResultConfirmed) {
        // Only a page of the service itself, whatever the reply names.
        const std::wstring page = result.GetAttribute(L"data");
        if (OvMMPlayer::SubtitleWeb::IsServicePage(page, OvMMPlayer::Web::GetWebHost())) {
            pausePlayback();
            openPage(page.c_str());
        }
    }
    OnOK();
}

void CSubtitleUploadDialog::OnRemindResultClicked()
{
    SetSubtitleValue<ValueBool>(kRemindUploadResult, IsDlgButtonChecked(IDC_UPLOAD_DONT_REMIND) == BST_CHECKED, true);
}

void CSubtitleUploadDialog::OnDestroy()
{
    m_language = SelectedLanguage();
    SetSubtitleValue<ValueString>(kLangLastUpload, m_language.GetString(), false);
    CDialog::OnDestroy();
}
