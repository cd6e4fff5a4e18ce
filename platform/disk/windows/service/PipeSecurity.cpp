/*
 * Builds the pipe's descriptor text and turns it into the SECURITY_ATTRIBUTES that
 * CreateNamedPipeA is given.
 */
#include "PipeSecurity.h"

#include <sddl.h>

#include <cstdio>

namespace platform::windows {

std::string PipeSecurityText()
{
    char users[16];
    // The rights go in as a ten-character hexadecimal mask, which fits the 16 bytes with its
    // terminator.
    std::snprintf(users, sizeof users, "0x%08lx", static_cast<unsigned long>(kPipeUserRights));
    const std::string user = std::string("(A;;") + users + ";;;";
    return "D:P(A;;FA;;;SY)(A;;FA;;;BA)" + user + "IU)" + user + "AU)";
}

PipeSecurity::PipeSecurity()
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (ConvertStringSecurityDescriptorToSecurityDescriptorA(
            PipeSecurityText().c_str(), SDDL_REVISION_1, &descriptor, nullptr) != 0)
        attributes_.lpSecurityDescriptor = descriptor;
}

PipeSecurity::~PipeSecurity()
{
    // Also reached with the null a failed conversion leaves, which LocalFree accepts.
    LocalFree(attributes_.lpSecurityDescriptor);
}

} // namespace platform::windows
