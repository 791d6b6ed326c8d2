#include "player/subtitles/web/work_thread.h"

#include <cwchar>

#include "framework/files/media_hash.h"
#include "framework/files/path_parts.h"
#include "framework/text/media_files.h"
#include "framework/text/plain_text.h"
#include "player/subtitles/web/message_text.h"
#include "player/subtitles/web/request_fields.h"
#include "player/subtitles/web/service_address.h"
#include "player/web/web_client.h"
#include "player/web/web_config.h"
#include "player/web/web_requests.h"
#include "player/web/web_result.h"

using namespace OvMMPlayer::SubtitleWeb;
namespace Web = OvMMPlayer::Web;

namespace {

constexpr int kDownloadTimeoutMs = 10000;
constexpr int kUploadTimeoutMs = 20000;
constexpr DWORD kStopWaitMs = 5000;

// The fields of a request text; fewer than needed gives none.
std::vector<std::wstring> Fields(const std::wstring& text, size_t needed)
{
    std::vector<std::wstring> fields = SplitFields(text);
    if (fields.size() < needed)
        fields.clear();
    return fields;
}

// Empty for no file; false when the file is too large or cannot be read.
bool SubtitleHash(const std::wstring& path, std::wstring& hash)
{
    hash.clear();
    if (path.empty())
        return true;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return false;
    const LONGLONG size = (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    if (size >= kSubtitleHashLimit)
        return false;
    hash = UpperFileHash(path);
    return !hash.empty();
}

LONGLONG FileSize(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool AcceptSubtitlePath(const wchar_t* path)
{
    return IsSubtitleFile(path);
}

}  // namespace

IMPLEMENT_DYNCREATE(CWorkThread, CWinThread)

BEGIN_MESSAGE_MAP(CWorkThread, CWinThread)
    ON_THREAD_MESSAGE(kMsgSubtitleCheck, OnSubtitleCheck)
    ON_THREAD_MESSAGE(kMsgSubtitleDownload, OnSubtitleDownload)
    ON_THREAD_MESSAGE(kMsgSubtitleUpload, OnSubtitleUpload)
END_MESSAGE_MAP()

CWorkThread::CWorkThread() = default;

CWorkThread* CWorkThread::Start(HWND notify)
{
    auto* thread = static_cast<CWorkThread*>(
        AfxBeginThread(RUNTIME_CLASS(CWorkThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED));
    if (!thread)
        return nullptr;
    thread->m_notify = notify;
    thread->m_bAutoDelete = FALSE;
    thread->ResumeThread();
    return thread;
}

void CWorkThread::Request(UINT message, const std::wstring& text)
{
    m_session.Abort();
    PostThreadMessageText(m_nThreadID, message, text);
}

void CWorkThread::RequestSubtitleCheck(const std::wstring& mediaHash, const std::wstring& mediaPath,
                                       const std::wstring& subtitlePath, const std::wstring& language)
{
    Request(kMsgSubtitleCheck, JoinFields({mediaHash, mediaPath, subtitlePath, language}));
}

void CWorkThread::RequestSubtitleDownload(const std::wstring& mediaHash, const std::wstring& mediaPath,
                                          const std::wstring& link)
{
    Request(kMsgSubtitleDownload, JoinFields({mediaHash, mediaPath, link}));
}

void CWorkThread::RequestSubtitleUpload(const std::wstring& mediaHash, const std::wstring& mediaPath,
                                        const std::wstring& subtitlePath, const std::wstring& subtitleHash,
                                        const std::wstring& language)
{
    Request(kMsgSubtitleUpload, JoinFields({mediaHash, mediaPath, subtitlePath, subtitleHash, language}));
}

void CWorkThread::Stop()
{
    m_session.Abort();
    PostThreadMessage(WM_QUIT, 0, 0);
    // The worker may be sending progress to this thread: answer those sends
    // while waiting, so neither side waits for the other.
    const DWORD start = ::GetTickCount();
    for (;;) {
        const DWORD waited = ::GetTickCount() - start;
        if (waited >= kStopWaitMs)
            break;
        const DWORD result = ::MsgWaitForMultipleObjects(1, &m_hThread, FALSE, kStopWaitMs - waited, QS_SENDMESSAGE);
        if (result == WAIT_OBJECT_0) {
            delete this;
            return;
        }
        if (result != WAIT_OBJECT_0 + 1)
            break;
        MSG msg;
        ::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    // Still blocked in a call the abort has not ended yet (Wine ends it at
    // its time-out): it tells nobody and frees itself when it ends.
    // Nothing here touches the object after the hand-over.
    m_notify = nullptr;
    m_bAutoDelete = TRUE;
}

void CWorkThread::ReportFailure(const std::wstring& error)
{
    if (HWND notify = m_notify)
        PostMessageText(notify, kMsgSubtitleProgress, error, 0, true);
}

LRESULT CWorkThread::OnSubtitleCheck(WPARAM wParam, LPARAM)
{
    const std::vector<std::wstring> f = Fields(TakeMessageText(wParam), 4);
    if (f.empty())
        return 0;
    std::wstring subtitleHash;
    if (!SubtitleHash(f[2], subtitleHash))
        return 0;
    m_session.Abort();
    std::wstring reply;
    if (!Web::RequestSubtitleCheck(f[0], subtitleHash, reply, nullptr, &m_session))
        return 0;
    Web::WebResult result(Trim(reply), Web::kResultPath);
    const std::wstring answer = JoinFields({f[0], f[1], f[2], subtitleHash, f[3], result.GetAttribute(L"url")});
    HWND notify = m_notify;
    if (!notify)
        return 0;
    if (_wcsicmp(result.m_code.c_str(), L"ok") == 0)
        PostMessageText(notify, kMsgSubtitleCheckAnswer, answer, 1, false);
    else if (_wcsicmp(result.m_code.c_str(), L"none") == 0)
        PostMessageText(notify, kMsgSubtitleCheckAnswer, answer, 0, false);
    return 0;
}

LRESULT CWorkThread::OnSubtitleDownload(WPARAM wParam, LPARAM)
{
    const std::vector<std::wstring> f = Fields(TakeMessageText(wParam), 3);
    if (f.empty())
        return 0;
    m_session.Abort();
    const std::wstring url = SubtitleLinkUrl(f[2], Web::GetWebHost());
    if (url.empty()) {
        ReportFailure(L"The subtitle link does not lead to the subtitle service.");
        return 0;
    }
    // Beside the media, under its name; nothing the user has is replaced,
    // and a failed transfer leaves no file.
    Web::DownloadRules rules;
    rules.acceptPath = AcceptSubtitlePath;
    rules.keepExisting = true;
    rules.removePartial = true;
    rules.maxBytes = kMaxSubtitleDownload;
    std::wstring saved, error;
    if (!Web::WebDownloadNamedFile(url, f[1], &saved, &error, &m_session, kDownloadTimeoutMs, true, m_notify, rules)) {
        ReportFailure(error.empty() ? L"The subtitle could not be downloaded." : error);
        return 0;
    }
    HWND notify = m_notify;
    if (!notify)
        return 0;
    const UINT_PTR hash = NewMessageText(f[0]);
    const UINT_PTR path = NewMessageText(saved);
    if (!::PostMessageW(notify, kMsgSubtitleSaved, hash, static_cast<LPARAM>(path))) {
        FreeMessageText(hash);
        FreeMessageText(path);
    }
    return 0;
}

LRESULT CWorkThread::OnSubtitleUpload(WPARAM wParam, LPARAM)
{
    const std::vector<std::wstring> f = Fields(TakeMessageText(wParam), 5);
    if (f.empty())
        return 0;
    m_session.Abort();
    const std::wstring host = Web::GetWebHost();
    if (host.empty())
        return 0;
    std::wstring media = FileNameOf(f[1]);
    const size_t dot = media.rfind(L'.');
    const std::vector<std::wstring> fields = {
        L"x_data1=",
        L"x_data2=",
        L"x_media_file_name=" + FileNameOf(f[1]),
        L"x_subtitle_name=" + FileNameOf(f[2]),
        L"x_media_name=" + (dot == std::wstring::npos ? media : media.substr(0, dot)),
        L"x_source=",
        L"x_language=" + f[4],
        L"x_message=",
        L"x_hash=" + f[0],
        L"x_sub_hash=" + f[3],
        L"x_size=" + std::to_wstring(FileSize(f[1])),
    };
    Web::WebPostMultipart(host, L"/app/subtitle/upload_subtitle.html", fields, f[2], nullptr, nullptr, &m_session,
                          kUploadTimeoutMs);
    return 0;
}
