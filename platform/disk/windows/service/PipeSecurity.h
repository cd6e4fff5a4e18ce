#pragma once
// Who may use the disk service's pipe: SYSTEM and the Administrators have full control;
// interactive and authenticated users may connect, read and write, and nothing more. Above all
// they may not create an instance of the pipe, which would let them answer in the service's
// place: FILE_CREATE_PIPE_INSTANCE is part of FILE_GENERIC_WRITE and is taken out.

#include <windows.h>

#include <string>

namespace platform::windows {

constexpr DWORD kPipeUserRights =
    (FILE_GENERIC_READ | FILE_GENERIC_WRITE) & ~FILE_CREATE_PIPE_INSTANCE;

// The descriptor in the security descriptor definition language: a protected DACL (nothing
// inherited) of four allowing entries.
std::string PipeSecurityText();

// The descriptor made from that text, for CreateNamedPipeA.
class PipeSecurity {
public:
    PipeSecurity();
    ~PipeSecurity();
    PipeSecurity(const PipeSecurity&) = delete;
    PipeSecurity& operator=(const PipeSecurity&) = delete;

    // Null when the text could not be converted (the error is GetLastError's).
    SECURITY_ATTRIBUTES* Attributes()
    {
        return attributes_.lpSecurityDescriptor ? &attributes_ : nullptr;
    }

private:
    SECURITY_ATTRIBUTES attributes_{sizeof attributes_, nullptr, FALSE};
};

} // namespace platform::windows
