#include "framework/net/internet_session_slot.h"

#include "platform/mfcwin/afxinet.h"

void InternetSessionSlot::Abort()
{
    std::lock_guard lock(m_lock);
    if (m_session && !m_aborted) {
        ::InternetCloseHandle(m_session);
        m_aborted = true;
    }
}

bool InternetSessionSlot::IsBusy() const
{
    std::lock_guard lock(const_cast<std::mutex&>(m_lock));
    return m_session != nullptr;
}

InternetTransfer::InternetTransfer(InternetSessionSlot* slot) : m_slot(slot ? slot : &m_own) {}

bool InternetTransfer::Open(int timeoutMs)
{
    HINTERNET opened = ::InternetOpenW(AfxGetAppName(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!opened)
        return false;
    {
        std::lock_guard lock(m_slot->m_lock);
        m_slot->m_session = session = opened;
        m_slot->m_aborted = false;
    }
    if (timeoutMs != -1) {
        DWORD value = static_cast<DWORD>(timeoutMs);
        ::InternetSetOptionW(session, INTERNET_OPTION_CONNECT_TIMEOUT, &value, sizeof(value));
        ::InternetSetOptionW(session, INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT, &value, sizeof(value));
        // Wine's HTTP reads follow only the data receive time-out, not the control one.
        ::InternetSetOptionW(session, INTERNET_OPTION_RECEIVE_TIMEOUT, &value, sizeof(value));
    }
    return true;
}

bool InternetTransfer::Aborted()
{
    std::lock_guard lock(m_slot->m_lock);
    return m_slot->m_aborted;
}

InternetTransfer::~InternetTransfer()
{
    std::lock_guard lock(m_slot->m_lock);
    if (session && !m_slot->m_aborted) {
        if (request)
            ::InternetCloseHandle(request);
        if (connection)
            ::InternetCloseHandle(connection);
        ::InternetCloseHandle(session);
    }
    m_slot->m_session = nullptr;
    m_slot->m_aborted = false;
}

std::wstring InternetErrorText(DWORD error)
{
    wchar_t message[1025] = {};
    CInternetException(error).GetErrorMessage(message, 1025);
    std::wstring text(message);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r'))
        text.pop_back();
    return L"CInternetException: " + text;
}

bool QueryHttpStatus(HINTERNET request, std::wstring& statusText)
{
    wchar_t status[32] = {};
    DWORD size = sizeof(status);
    statusText.clear();
    if (!::HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE, status, &size, nullptr))
        return false;
    statusText = status;
    return _wtoi(status) < 300;
}
