#include "framework/net/socket.h"

#include "framework/net/io_context.h"

#include <algorithm>

namespace KW::System::Net {

void Socket::Close()
{
    if (processor_)
        processor_->CloseSocket(this);
}

int SendInPieces(SocketProcessor* processor, Socket* socket, const void* data, int length)
{
    const char* bytes = static_cast<const char*>(data);
    for (int offset = 0; offset < length; offset += kIOBufferSize) {
        const int piece = std::min(kIOBufferSize, length - offset);
        if (processor->Send(socket, bytes + offset, piece) != piece)
            return 0;
    }
    return length;
}

int Socket::Send(const void* data, int length)
{
    if (!processor_ || length <= 0)
        return 0;
    return SendInPieces(processor_, this, data, length);
}

int Socket::SendTo(const void* data, int length, bool toAll)
{
    if (!processor_)
        return 0;
    return processor_->SendTo(toAll ? nullptr : this, data, length);
}

}  // namespace KW::System::Net
