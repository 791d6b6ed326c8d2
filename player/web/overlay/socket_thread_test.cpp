// The usage notes at a notes server on 127.0.0.1.
#include "player/web/overlay/socket_thread.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using OvMMPlayer::Web::CSocketThread;

class NotesServer {
public:
    NotesServer()
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port is left zero, so the system picks a free one; getsockname below reads back
        // which, and several test runs can go on side by side.
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 2);
        int length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~NotesServer()
    {
        if (peer_ != INVALID_SOCKET)
            closesocket(peer_);
        closesocket(listener_);
    }
    unsigned short Port() const { return port_; }
    // Waits in select, so a client that never connects fails the test instead of blocking accept.
    // The time counts in whole seconds: 5000 waits five, and a value under 1000 only polls. Read
    // and SendBytes work on the peer stored here, so this must succeed first.
    bool Accept(DWORD ms)
    {
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(listener_, &readable);
        timeval wait = {static_cast<long>(ms / 1000), 0};
        if (select(0, &readable, nullptr, nullptr, &wait) != 1)
            return false;
        peer_ = accept(listener_, nullptr, nullptr);
        return peer_ != INVALID_SOCKET;
    }
    // Bytes until the peer closes or the time is up; closed tells which.
    std::string Read(size_t count, DWORD ms, bool* closed = nullptr)
    {
        std::string text;
        const DWORD start = GetTickCount();
        while (text.size() < count && GetTickCount() - start < ms) {
            fd_set readable;
            FD_ZERO(&readable);
            FD_SET(peer_, &readable);
            // Each round waits at most 50 ms, so the time limit is looked at again even while
            // nothing arrives.
            timeval wait = {0, 50000};
            if (select(0, &readable, nullptr, nullptr, &wait) != 1)
                continue;
            char buffer[256];
            // Takes whatever is there, up to the buffer, so the text may grow past count; bytes
            // beyond the expected ones then show up in the comparison.
            const int n = recv(peer_, buffer, sizeof buffer, 0);
            // Zero is an orderly close and a negative value a broken connection; both count as
            // closed.
            if (n <= 0) {
                if (closed)
                    *closed = true;
                break;
            }
            text.append(buffer, n);
        }
        return text;
    }
    void SendBytes(const std::string& bytes) { send(peer_, bytes.data(), int(bytes.size()), 0); }

private:
    SOCKET listener_ = INVALID_SOCKET;
    SOCKET peer_ = INVALID_SOCKET;
    unsigned short port_ = 0;
};

// Accept can return on the server's side before the client's thread is ready to send, so a refused
// note is tried again: 200 times, 10 ms apart, about two seconds in all.
bool SendWhenConnected(CSocketThread* thread, const char* note)
{
    for (int i = 0; i < 200; ++i, Sleep(10))
        if (thread->SendNote(note))
            return true;
    return false;
}

}  // namespace

TEST(UsageNotes, EachNoteArrivesWithOneZeroByteAndStopEndsTheConnection)
{
    NotesServer server;
    CSocketThread* thread = OvMMPlayer::Web::StartSocketThread("127.0.0.1", server.Port());
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(server.Accept(5000));
    OvMMPlayer::Web::SetUsageNotesThread(thread);
    ASSERT_TRUE(SendWhenConnected(thread, OvMMPlayer::Web::kOverlayEnterNote));
    server.SendBytes("whatever the server says is read and dropped");
    EXPECT_TRUE(OvMMPlayer::Web::SendUsageNote(OvMMPlayer::Web::kOverlayLeaveNote));
    // The zero bytes are added as characters, because a zero within a literal would end the string
    // built from it. They count in expected.size(), so Read waits for the terminator of the second
    // note too.
    const std::string expected = std::string("<category name='ravelo' action='enter'/>") + '\0' +
                                 "<category name='ravelo' action='leave'/>" + '\0';
    EXPECT_EQ(server.Read(expected.size(), 5000), expected);

    const DWORD start = GetTickCount();
    OvMMPlayer::Web::StopSocketThread(thread);
    EXPECT_LT(GetTickCount() - start, 3000u);
    bool closed = false;
    // Asking for one byte makes Read wait for either a stray byte or the close. An empty text
    // alone could also mean that the time ran out, which is why closed is checked as well.
    EXPECT_EQ(server.Read(1, 3000, &closed), "");
    EXPECT_TRUE(closed);
    // The stopped thread is no longer the program's: notes go nowhere.
    EXPECT_FALSE(OvMMPlayer::Web::SendUsageNote(OvMMPlayer::Web::kOverlayEnterNote));
}

TEST(UsageNotes, WithoutAServerOrAddressNothingIsSentAndStopIsQuick)
{
    // The inner block ends the server before the port is used, which leaves a port number that
    // nobody listens on.
    unsigned short closedPort;
    {
        NotesServer gone;
        closedPort = gone.Port();
    }
    for (const char* address : {"127.0.0.1", ""}) {
        CSocketThread* thread = OvMMPlayer::Web::StartSocketThread(address, closedPort);
        ASSERT_NE(thread, nullptr);
        // The thread ends by itself once the connection failed.
        EXPECT_EQ(WaitForSingleObject(thread->m_hThread, 6000), WAIT_OBJECT_0) << address;
        // The thread has ended here but its object has not: the handle and SendNote stay usable
        // until StopSocketThread.
        EXPECT_FALSE(thread->SendNote(OvMMPlayer::Web::kOverlayEnterNote));
        const DWORD start = GetTickCount();
        OvMMPlayer::Web::StopSocketThread(thread);
        EXPECT_LT(GetTickCount() - start, 1000u);
    }
}

TEST(UsageNotes, TheServerIsASettingWithNoAddressByDefault)
{
    EXPECT_EQ(OvMMPlayer::Web::GetUsageNotesAddress(), "");
    EXPECT_EQ(OvMMPlayer::Web::GetUsageNotesPort(), 80);
}
