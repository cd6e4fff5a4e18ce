#include "HelperPrivileges.h"

#include <memory>
#include <sys/prctl.h>
#include <unistd.h>

namespace platform::ata {
namespace {

struct CapFree {
    void operator()(cap_t caps) const { cap_free(caps); }
};
using Caps = std::unique_ptr<std::remove_pointer_t<cap_t>, CapFree>;

bool IsPermitted(cap_t caps, cap_value_t capability)
{
    cap_flag_value_t value = CAP_CLEAR;
    return cap_get_flag(caps, capability, CAP_PERMITTED, &value) == 0 && value == CAP_SET;
}

bool SetEffective(cap_value_t capability, cap_flag_value_t value)
{
    const Caps caps(cap_get_proc());
    return caps && cap_set_flag(caps.get(), CAP_EFFECTIVE, 1, &capability, value) == 0 &&
           cap_set_proc(caps.get()) == 0;
}

// Gives up a set-user-ID or set-group-ID identity, should the helper have been installed that
// way: it then runs as the user who started it, its capabilities kept for Restrict to sort.
bool DropSetIdentity()
{
    const uid_t user = getuid();
    const gid_t group = getgid();
    prctl(PR_SET_KEEPCAPS, 1, 0, 0, 0);
    const bool dropped = setresgid(group, group, group) == 0 && setresuid(user, user, user) == 0;
    prctl(PR_SET_KEEPCAPS, 0, 0, 0, 0);
    return dropped;
}

} // namespace

HelperPrivileges HelperPrivileges::Restrict(std::initializer_list<cap_value_t> kept)
{
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0);
    const bool ownIdentity = DropSetIdentity(); // else it keeps no capability at all

    HelperPrivileges privileges;
    const Caps held(cap_get_proc());
    const Caps keep(cap_init()); // everything clear
    if (!held || !keep)
        return privileges;
    for (cap_value_t capability : kept) {
        if (ownIdentity && IsPermitted(held.get(), capability))
            cap_set_flag(keep.get(), CAP_PERMITTED, 1, &capability, CAP_SET);
    }
    if (cap_set_proc(keep.get()) != 0)
        return privileges; // could not drop the rest: use none of it
    for (cap_value_t capability : kept)
        if (capability >= 0 && capability < 64 && IsPermitted(keep.get(), capability))
            privileges.held_ |= std::uint64_t{1} << capability;
    return privileges;
}

bool HelperPrivileges::Holds(cap_value_t capability) const
{
    return capability >= 0 && capability < 64 && (held_ >> capability & 1) != 0;
}

HelperPrivileges::Raised::Raised(const HelperPrivileges& privileges, cap_value_t capability)
    : capability_(capability)
{
    raised_ = privileges.Holds(capability) && SetEffective(capability, CAP_SET);
}

HelperPrivileges::Raised::~Raised()
{
    if (raised_)
        SetEffective(capability_, CAP_CLEAR);
}

} // namespace platform::ata
