// Whether a socket handle disconnected for reuse serves a later accept fully.
// Some Winsock implementations accept into such a handle but never complete an
// overlapped receive on it, which would leave the server deaf to those clients.
#pragma once

namespace KW::System::Net {

// Tried once per process over loopback; later calls return the stored answer.
bool DisconnectedHandlesAcceptAgain();

}  // namespace KW::System::Net
