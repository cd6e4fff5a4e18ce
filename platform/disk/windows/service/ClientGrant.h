#pragma once
// What the disk service lets the client at the other end of its pipe do. Every client reads. The
// right to change a drive (a self-test's start or abort) goes only to a client whose token holds
// the Administrators group enabled: an elevated administrator, or the system itself. An
// administrator without elevation holds the group for deny only, and reads like any user; so the
// service gives nobody a right over the disks that the system would not give them directly.

#include "DiskRequest.h"

#include <windows.h>

namespace platform::windows {

// The grant of the client whose token `token` is (an impersonation token, as a pipe gives it at
// identification level): reads only when it cannot be told.
disk::Access GrantOfToken(HANDLE token);

// The grant of the client connected to `pipe`, from its token; the client must have sent a
// message first. Reads only when the client cannot be impersonated.
disk::Access GrantOfPipeClient(HANDLE pipe);

} // namespace platform::windows
