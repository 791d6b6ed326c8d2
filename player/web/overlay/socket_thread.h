// The usage-notes connection: one plain TCP connection for the whole run,
// kept by a thread of its own that reads and discards whatever comes. The
// user-interface thread sends the overlay's "enter" and "leave" notes on it.
#pragma once

#include <winsock2.h>

#include <string>

#include "framework/net/blocking_socket.h"
#include "platform/mfcwin/winthread.h"

namespace OvMMPlayer::Web {

inline constexpr char kOverlayEnterNote[] = "<category name='ravelo' action='enter'/>";
inline constexpr char kOverlayLeaveNote[] = "<category name='ravelo' action='leave'/>";

class CSocketThread : public CWinThread {
public:
    CSocketThread();
    ~CSocketThread() override;

    BOOL InitInstance() override;
    // The text and one zero byte; true when the send reported more than 0 bytes.
    // Only a connected socket is written to, under the lock its closing takes.
    bool SendNote(const char* text);
    // Ends the blocking read; the thread closes the handle itself.
    void CloseSocket();

    std::string m_address;  // dotted IPv4; empty: no connection
    unsigned short m_port = 80;

private:
    KW::System::Net::BlockingSocket m_socket;
    CRITICAL_SECTION m_lock;
    bool m_connected = false;
    bool m_closing = false;
};

// Begun suspended, then given the server and resumed; null when it cannot start.
CSocketThread* StartSocketThread(const std::string& address, unsigned short port);
// Closes, waits 5000 ms, terminates with 0xDEAD when needed, deletes.
void StopSocketThread(CSocketThread* thread);

// The program's one connection, for the overlay's notes; none by default.
void SetUsageNotesThread(CSocketThread* thread);
bool SendUsageNote(const char* text);

// The usage-notes server from the web settings: "UsageNotesAddress" (empty
// by default) and "UsageNotesPort" (80).
std::string GetUsageNotesAddress();
unsigned short GetUsageNotesPort();

}  // namespace OvMMPlayer::Web
