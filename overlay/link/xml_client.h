// The overlay's end of the player link: a reader thread that cuts the byte
// stream into single elements and hands each one to OnXML, and a sender that
// every overlay part shares (sends are serialised by the link's lock).
#pragma once

#include "overlay/link/client_socket.h"

#include "framework/net/xml_parser.h"
#include "framework/threading/sync.h"
#include "framework/threading/thread.h"

#include <cstddef>

namespace KW::System::Net {

class XMLClientBase : public Threading::Thread,
                      public TCPClientSocket,
                      public XMLParser,
                      public Threading::Sync::CriticalSection {
public:
    static constexpr int kReceiveBuffer = 4096;

    explicit XMLClientBase(std::size_t limit) : XMLParser(true, true), limit_(limit) { SetDecodeEntities(true); }
    ~XMLClientBase() override { CloseLink(); Stop(INFINITE); }

    void Run() override;
    void OnStop() override { CloseLink(); }
    // Unblocks the reader and any send at once; the handle itself is closed
    // under the link's lock, so a send never uses a number reused meanwhile.
    void CloseLink();
    virtual void OnXML(const XMLElement& element) = 0;

    // Sends all bytes in one call under the link's lock; true when all went.
    bool SendBytes(const char* data, int length);

private:
    const std::size_t limit_;
};

template <std::size_t Limit>
class XMLClient : public XMLClientBase {
public:
    XMLClient() : XMLClientBase(Limit) {}
};

}  // namespace KW::System::Net
