#include "overlay/link/send_to_player.h"
#include "overlay/link/xml_client.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

namespace {

using KW::System::Net::XMLElement;

struct Winsock {
    Winsock() { WSAStartup(MAKEWORD(2, 2), &data); }
    ~Winsock() { WSACleanup(); }
    WSADATA data;
};

class RecordingClient : public KW::System::Net::XMLClient<8192> {
public:
    void OnXML(const XMLElement& element) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        elements.push_back(element);
    }
    std::vector<XMLElement> Elements()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return elements;
    }
    std::mutex mutex;
    std::vector<XMLElement> elements;
};

// A listener on an ephemeral port of 127.0.0.1 and the peer it accepts.
class LinkPair : public testing::Test {
protected:
    void SetUp() override
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = inet_addr("127.0.0.1");
        ASSERT_EQ(bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        int length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ASSERT_EQ(listen(listener_, 1), 0);
        ASSERT_TRUE(client_.Create());
        ASSERT_TRUE(client_.Connect(inet_addr("127.0.0.1"), port_));
        peer_ = accept(listener_, nullptr, nullptr);
        ASSERT_NE(peer_, INVALID_SOCKET);
    }
    void TearDown() override
    {
        client_.Stop(3000);
        closesocket(peer_);
        closesocket(listener_);
    }
    void Send(const std::string& bytes) { ASSERT_EQ(send(peer_, bytes.data(), static_cast<int>(bytes.size()), 0), static_cast<int>(bytes.size())); }
    std::string Receive(size_t count)
    {
        std::string out;
        char buffer[512];
        while (out.size() < count) {
            int n = recv(peer_, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            out.append(buffer, n);
        }
        return out;
    }
    std::vector<XMLElement> WaitFor(size_t count)
    {
        for (int i = 0; i < 200 && client_.Elements().size() < count; ++i)
            Sleep(10);
        return client_.Elements();
    }

    Winsock winsock_;
    SOCKET listener_ = INVALID_SOCKET;
    SOCKET peer_ = INVALID_SOCKET;
    u_short port_ = 0;
    RecordingClient client_;
};

TEST_F(LinkPair, ElementsAreCutFromTheStreamInOrder)
{
    ASSERT_TRUE(client_.Start());
    // Two in one segment, one split over two sends, a quoted "/>" inside a value.
    Send("<status type='running'/><volume value='40'/><capt");
    Sleep(50);
    Send("ion title='a/>b \"c\"'/><position current='5'>text</position>");
    auto elements = WaitFor(4);
    ASSERT_EQ(elements.size(), 4u);
    EXPECT_EQ(elements[0].name, "status");
    EXPECT_EQ(elements[0].GetAttribute("type"), "running");
    EXPECT_EQ(elements[1].GetAttribute("value"), "40");
    EXPECT_EQ(elements[2].name, "caption");
    EXPECT_EQ(elements[2].GetAttribute("title"), "a/>b \"c\"");
    EXPECT_EQ(elements[3].text, "text");
}

TEST_F(LinkPair, EntitiesAndCharacterReferencesAreDecoded)
{
    ASSERT_TRUE(client_.Start());
    Send("<caption title='a &amp; b &apos;c&apos; &lt;&#xD55C;&#44397;&gt; &bogus; &'/>");
    auto elements = WaitFor(1);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0].GetAttribute("title"), "a & b 'c' <\xED\x95\x9C\xEA\xB5\xAD> &bogus; &");
}

TEST_F(LinkPair, AnElementOverTheLimitEndsTheLink)
{
    ASSERT_TRUE(client_.Start());
    Send("<caption title='" + std::string(9000, 'x'));
    // The reader closes its socket: the peer sees the end.
    char byte;
    DWORD timeout = 5000;
    setsockopt(peer_, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout), sizeof timeout);
    EXPECT_EQ(recv(peer_, &byte, 1, 0), 0);
    EXPECT_TRUE(client_.Elements().empty());
    EXPECT_FALSE(SendToPlayer(&client_, L"<stop/>"));
}

TEST_F(LinkPair, SendsAreUtf8WithEscapedValues)
{
    // "한국" is three bytes a syllable; quotes and ampersands arrive as entities.
    ASSERT_TRUE(SendToPlayer(&client_, L"<open type='file' src=\"%s\"/>", L"C:\\\uD55C\uAD6D \"a\" & 'b'.avi"));
    ASSERT_TRUE(SendToPlayer(&client_, L"<seek value='%d'/>", -15));
    std::string expected = "<open type='file' src=\"C:\\\xED\x95\x9C\xEA\xB5\xAD &quot;a&quot; &amp; &apos;b&apos;.avi\"/>"
                           "<seek value='-15'/>";
    EXPECT_EQ(Receive(expected.size()), expected);
}

TEST(OverlayLink, ConnectGivesUpWhenNothingListens)
{
    Winsock winsock;
    // A bound port nobody listens on.
    SOCKET holder = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = inet_addr("127.0.0.1");
    bind(holder, reinterpret_cast<sockaddr*>(&address), sizeof address);
    int length = sizeof address;
    getsockname(holder, reinterpret_cast<sockaddr*>(&address), &length);
    KW::System::Net::TCPClientSocket client;
    ASSERT_TRUE(client.Create());
    DWORD start = GetTickCount();
    EXPECT_FALSE(client.Connect(inet_addr("127.0.0.1"), ntohs(address.sin_port)));
    EXPECT_LT(GetTickCount() - start, 7000u);
    closesocket(holder);
}

TEST(OverlayLink, WideToUtf8)
{
    EXPECT_EQ(WideToUtf8(L""), "");
    EXPECT_EQ(WideToUtf8(L"a\u00E9\uD55C"), "a\xC3\xA9\xED\x95\x9C");
    EXPECT_EQ(FormatElement(L"<subtitle show='%s'/>%%", L"true"), L"<subtitle show='true'/>%");
}

}  // namespace
