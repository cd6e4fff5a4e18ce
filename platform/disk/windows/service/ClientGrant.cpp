#include "ClientGrant.h"

#include "UniqueHandle.h"

#include <exception>

namespace platform::windows {

disk::Access GrantOfToken(HANDLE token)
{
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof administrators;
    BOOL member = FALSE;
    // Membership counts only an enabled group: one held for deny only is no membership here.
    if (CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size) == 0 ||
        CheckTokenMembership(token, administrators, &member) == 0)
        return disk::Access::Read;
    return member != FALSE ? disk::Access::ChangesDrive : disk::Access::Read;
}

disk::Access GrantOfPipeClient(HANDLE pipe)
{
    if (ImpersonateNamedPipeClient(pipe) == 0)
        return disk::Access::Read;
    HANDLE token = nullptr;
    // Opened as the service, not as the client: the client's token may not be open to itself.
    const bool opened = OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token) != 0;
    // The thread goes back to the service's own account before anything else: it must not go on
    // as the client. Should that fail, the process ends rather than serve as someone else.
    if (RevertToSelf() == 0)
        std::terminate();
    if (!opened)
        return disk::Access::Read;
    const UniqueHandle clientToken(token);
    return GrantOfToken(clientToken.get());
}

} // namespace platform::windows
