#include "overlay/link/xml_client.h"

namespace KW::System::Net {

void XMLClientBase::Run()
{
    char buffer[kReceiveBuffer];
    for (;;) {
        int received = recv(socket_, buffer, sizeof buffer, 0);
        if (received <= 0)
            return;
        for (int i = 0; i < received; ++i) {
            if (Feed(buffer[i])) {
                OnXML(GetElement());
                Reset();
            } else if (PendingLength() > limit_) {
                CloseLink();
                return;
            }
        }
    }
}

void XMLClientBase::CloseLink()
{
    SOCKET s = socket_;
    if (s != INVALID_SOCKET)
        shutdown(s, SD_BOTH);
    Threading::Sync::ScopedLock lock(this);
    Close();
}

bool XMLClientBase::SendBytes(const char* data, int length)
{
    Threading::Sync::ScopedLock lock(this);
    SOCKET s = socket_;
    if (s == INVALID_SOCKET)
        return false;
    return send(s, data, length, 0) == length;
}

}  // namespace KW::System::Net
