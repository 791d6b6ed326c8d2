#include "framework/net/internet_session_slot.h"

#include "platform/mfcwin/afxinet.h"

void InternetSessionSlot::Abort()
{
    if (HINTERNET session = ::InterlockedExchangePointer(&m_session, nullptr)) {
        m_aborted = true;
        ::InternetCloseHandle(session);
    }
}

bool InternetSessionSlot::IsBusy() const
{
    return m_session != nullptr;
}

InternetTransfer::InternetTransfer(InternetSessionSlot* slot) : m_slot(slot ? slot : &m_own) {}

bool InternetTransfer::Open(int timeoutMs)
{
    HINTERNET opened = ::InternetOpenW(AfxGetAppName(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!opened)
        return false;
    session = opened;
    m_slot->m_aborted = false;
    ::InterlockedExchangePointer(&m_slot->m_session, opened);
    m_timeoutMs = timeoutMs;
    if (timeoutMs != -1) {
        DWORD value = static_cast<DWORD>(timeoutMs);
        ::InternetSetOptionW(session, INTERNET_OPTION_CONNECT_TIMEOUT, &value, sizeof(value));
        ::InternetSetOptionW(session, INTERNET_OPTION_CONTROL_RECEIVE_TIMEOUT, &value, sizeof(value));
    }
    return true;
}

void InternetTransfer::ApplyTimeout(HINTERNET handle) const
{
    // Wine takes no receive time-out from the session (nor a control one at
    // all): HTTP waits follow the send and receive time-outs of the
    // connection and the request.
    if (m_timeoutMs == -1 || !handle)
        return;
    DWORD value = static_cast<DWORD>(m_timeoutMs);
    for (DWORD option :
         {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT, INTERNET_OPTION_RECEIVE_TIMEOUT})
        ::InternetSetOptionW(handle, option, &value, sizeof(value));
}

bool InternetTransfer::OpenUrl(const std::wstring& url, DWORD flags)
{
    wchar_t host[INTERNET_MAX_HOST_NAME_LENGTH] = {};
    std::wstring path(INTERNET_MAX_URL_LENGTH, L'\0');
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof(parts);
    parts.lpszHostName = host;
    parts.dwHostNameLength = INTERNET_MAX_HOST_NAME_LENGTH;
    parts.lpszUrlPath = path.data();
    parts.dwUrlPathLength = INTERNET_MAX_URL_LENGTH;
    parts.dwExtraInfoLength = 1;  // the query stays part of the path
    if (!::InternetCrackUrlW(url.c_str(), 0, 0, &parts))
        return false;
    std::wstring object(parts.lpszUrlPath, parts.dwUrlPathLength);
    if (parts.lpszExtraInfo)
        object.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) {
        ::SetLastError(ERROR_INTERNET_UNRECOGNIZED_SCHEME);
        return false;
    }
    if (parts.nScheme == INTERNET_SCHEME_HTTPS)
        flags |= INTERNET_FLAG_SECURE;
    connection = ::InternetConnectW(session, host, parts.nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 1);
    if (!connection)
        return false;
    ApplyTimeout(connection);
    request = ::HttpOpenRequestW(connection, L"GET", object.empty() ? L"/" : object.c_str(), nullptr, nullptr, nullptr,
                                 flags, 1);
    if (!request)
        return false;
    ApplyTimeout(request);
    return ::HttpSendRequestW(request, nullptr, 0, nullptr, 0) != FALSE;
}

std::wstring InternetTransfer::ErrorText()
{
    const DWORD error = ::GetLastError();
    return InternetErrorText(Aborted() ? ERROR_INTERNET_OPERATION_CANCELLED : error);
}

bool InternetTransfer::Aborted()
{
    return m_slot->m_aborted;
}

InternetTransfer::~InternetTransfer()
{
    // Still in the slot: no abort came, so the session is ours to close.
    // Otherwise the aborter closed it, and its children with it.
    if (session && ::InterlockedCompareExchangePointer(&m_slot->m_session, nullptr, session) == session) {
        if (request)
            ::InternetCloseHandle(request);
        if (connection)
            ::InternetCloseHandle(connection);
        ::InternetCloseHandle(session);
    }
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
