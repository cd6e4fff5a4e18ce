#pragma once
// The helper's message loop: answers requests on a SOCK_SEQPACKET socket until it closes.

#include "HelperProtocol.h"

namespace platform::ata {

// Returns 0 when the program closed the socket, 1 when the socket failed.
int ServeRequests(int socket, AtaDevices& devices);

} // namespace platform::ata
