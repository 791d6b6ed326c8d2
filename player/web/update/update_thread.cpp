#include "player/web/update/update_thread.h"

#include "player/settings/pages/page_general.h"
#include "player/settings/values.h"
#include "player/web/update/update_schedule.h"
#include "player/web/web_requests.h"
#include "player/web/web_result.h"

namespace OvMMPlayer::Web {

using Option::PageGeneral;

CUpdateThread::CUpdateThread(Deliver deliver, Clock clock) : m_deliver(std::move(deliver)), m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return static_cast<long long>(::time(nullptr)); };
}

int CUpdateThread::GetKnownBuild()
{
    CWinApp* app = AfxGetApp();
    return app ? static_cast<int>(app->GetProfileInt(L"update", L"build", kProgramBuild)) : kProgramBuild;
}

bool CUpdateThread::RequestCheck(bool force)
{
    PageGeneral* page = Option::GetCurrentGeneralPage();
    auto* autoUpdate = page ? static_cast<Option::ValueInt*>(page->GetValue(PageGeneral::kAutoUpdate)) : nullptr;
    auto* lastCheck =
        page ? static_cast<Option::ValueString*>(page->GetValue(PageGeneral::kAutoUpdateLastCheckTime)) : nullptr;
    const std::optional<int> option = autoUpdate ? std::optional<int>(autoUpdate->Get()) : std::nullopt;
    const std::wstring last = lastCheck ? std::wstring(lastCheck->Get().GetString()) : L"0";
    const long long now = m_clock();
    if (!IsCheckDue(option, last, now, force))
        return false;
    if (lastCheck) {
        wchar_t text[32];
        swprintf(text, 32, L"%lld", now);
        lastCheck->FromString(text);
    }
    return PostThreadMessage(kMsgCheckBuild, 0, 0) != FALSE;
}

BOOL CUpdateThread::PreTranslateMessage(MSG* msg)
{
    if (msg->hwnd == nullptr && msg->message == kMsgCheckBuild) {
        OnCheckBuild();
        return TRUE;
    }
    if (msg->hwnd == nullptr && msg->message == kMsgAbortCheck) {
        m_session.Abort();
        return TRUE;
    }
    return CWinThread::PreTranslateMessage(msg);
}

void CUpdateThread::OnCheckBuild()
{
    std::wstring reply;
    if (!RequestBuildCheck(reply, nullptr, &m_session))
        return;
    const size_t first = reply.find_first_not_of(L" \t\r\n");
    reply = first == std::wstring::npos ? std::wstring()
                                        : reply.substr(first, reply.find_last_not_of(L" \t\r\n") + 1 - first);
    WebResult result(reply, kResultPath);
    if (!result.IsOk())
        return;
    const int build = _wtoi(result.GetAttribute(L"build").c_str());
    // Under the lock Stop takes: once Stop has begun, the receiver may be gone.
    std::lock_guard<std::mutex> guard(m_deliverLock);
    if (m_deliver && !m_stopped)
        m_deliver(GetKnownBuild() < build ? build : 0, result.GetAttribute(L"setup_url"));
}

void CUpdateThread::Stop()
{
    {
        // A check still blocked after the wait below (Wine ends it only when
        // the host answers) delivers nothing afterwards.
        std::lock_guard<std::mutex> guard(m_deliverLock);
        m_stopped = true;
    }
    m_session.Abort();
    HANDLE thread = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), m_hThread, ::GetCurrentProcess(), &thread, SYNCHRONIZE, FALSE, 0);
    PostThreadMessage(WM_QUIT, 0, 0);
    if (thread) {
        ::WaitForSingleObject(thread, 3000);
        ::CloseHandle(thread);
    }
}

}  // namespace OvMMPlayer::Web
