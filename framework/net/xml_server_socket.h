// A connected socket that turns its byte stream into XML elements, one message
// per element. An unfinished element holding more than Limit bytes closes the
// connection.
#pragma once

#include "framework/net/socket.h"
#include "framework/net/xml_parser.h"
#include "framework/threading/sync.h"

namespace KW::System::Net {

template <std::size_t Limit>
class XMLServerSocket : public Socket, public XMLParser, public Threading::Sync::CriticalSection {
public:
    XMLServerSocket() : XMLParser(true, true) {}

    // Elements of one connection are handed over one at a time and in order; this
    // may block (the caller's receive waits) and may send on the socket.
    virtual void OnXML(const XMLElement& element) = 0;

    void OnReceive(const char* data, DWORD length) override
    {
        Threading::Sync::ScopedLock guard(static_cast<Threading::Sync::CriticalSection*>(this));
        for (DWORD i = 0; i < length; ++i) {
            if (Feed(data[i])) {
                OnXML(GetElement());
                Reset();
            } else if (PendingLength() > Limit) {
                Close();
                return;
            }
        }
    }
};

}  // namespace KW::System::Net
