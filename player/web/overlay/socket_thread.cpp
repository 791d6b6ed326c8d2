#include "player/web/overlay/socket_thread.h"

#include "framework/system/registry.h"
#include "player/web/web_config.h"

#include <atomic>
#include <cstring>
#include <new>

namespace OvMMPlayer::Web {

namespace {

constexpr unsigned kConnectMilliseconds = 5000;
constexpr DWORD kStopMilliseconds = 5000;
constexpr DWORD kTerminatedCode = 0xDEAD;
constexpr long kReadStepMicroseconds = 100000;

std::atomic<CSocketThread*> g_notes{nullptr};

class Locked {
public:
    explicit Locked(CRITICAL_SECTION& lock) : lock_(lock) { ::EnterCriticalSection(&lock_); }
    ~Locked() { ::LeaveCriticalSection(&lock_); }

private:
    CRITICAL_SECTION& lock_;
};

}  // namespace

CSocketThread::CSocketThread()
{
    ::InitializeCriticalSection(&m_lock);
}

CSocketThread::~CSocketThread()
{
    ::DeleteCriticalSection(&m_lock);
}

BOOL CSocketThread::InitInstance()
{
    {
        Locked guard(m_lock);
        if (m_closing || m_address.empty() || !m_socket.Create())
            return FALSE;
    }
    const bool connected = m_socket.Connect(m_address.c_str(), m_port, kConnectMilliseconds);
    {
        Locked guard(m_lock);
        m_connected = connected && !m_closing;
    }
    if (m_connected) {
        char buffer[4096];
        // Wine does not end a blocked recv when another thread shuts the
        // socket down, so the read waits in short steps and sees the close.
        for (;;) {
            {
                Locked guard(m_lock);
                if (m_closing)
                    break;
            }
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(m_socket.GetHandle(), &readable);
            timeval step = {0, kReadStepMicroseconds};
            const int ready = ::select(0, &readable, nullptr, nullptr, &step);
            if (ready < 0 || (ready > 0 && m_socket.Receive(buffer, sizeof buffer) <= 0))
                break;
        }
    }
    // Closed here, under the lock the senders take: no note ever goes to a
    // handle the system has given to another socket since.
    Locked guard(m_lock);
    m_connected = false;
    if (m_socket.GetHandle() != INVALID_SOCKET)
        m_socket.Close();
    return FALSE;
}

bool CSocketThread::SendNote(const char* text)
{
    if (!text)
        return false;
    Locked guard(m_lock);
    if (!m_connected)
        return false;
    return m_socket.Send(text, static_cast<int>(std::strlen(text)) + 1) > 0;
}

void CSocketThread::CloseSocket()
{
    Locked guard(m_lock);
    m_closing = true;
    if (m_connected)
        ::shutdown(m_socket.GetHandle(), SD_BOTH);
}

CSocketThread* StartSocketThread(const std::string& address, unsigned short port)
{
    auto* thread = new (std::nothrow) CSocketThread;
    if (!thread)
        return nullptr;
    thread->m_bAutoDelete = FALSE;
    if (!thread->CreateThread(CREATE_SUSPENDED)) {
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(THREAD_PRIORITY_NORMAL);
    thread->m_address = address;
    thread->m_port = port;
    thread->ResumeThread();
    return thread;
}

void StopSocketThread(CSocketThread* thread)
{
    if (!thread)
        return;
    CSocketThread* expected = thread;
    g_notes.compare_exchange_strong(expected, nullptr);
    thread->CloseSocket();
    if (thread->m_hThread && ::WaitForSingleObject(thread->m_hThread, kStopMilliseconds) == WAIT_TIMEOUT)
        ::TerminateThread(thread->m_hThread, kTerminatedCode);
    delete thread;
}

void SetUsageNotesThread(CSocketThread* thread)
{
    g_notes = thread;
}

bool SendUsageNote(const char* text)
{
    CSocketThread* thread = g_notes.load();
    return thread && thread->SendNote(text);
}

std::string GetUsageNotesAddress()
{
    CRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (!reg.SetKey(WebSettingsKey().c_str(), false))
        return {};
    const std::wstring text = reg.ReadString(L"UsageNotesAddress", L"");
    std::string address;
    for (wchar_t c : text) {
        // Dotted IPv4 only.
        if (!(c == L'.' || (c >= L'0' && c <= L'9')))
            return {};
        address += static_cast<char>(c);
    }
    return address;
}

unsigned short GetUsageNotesPort()
{
    CRegistry reg;
    reg.SetRootKey(HKEY_CURRENT_USER);
    if (!reg.SetKey(WebSettingsKey().c_str(), false))
        return 80;
    const int port = reg.ReadInt(L"UsageNotesPort", 80);
    return port > 0 && port < 65536 ? static_cast<unsigned short>(port) : 80;
}

}  // namespace OvMMPlayer::Web
