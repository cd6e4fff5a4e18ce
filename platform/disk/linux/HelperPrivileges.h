#pragma once
// The capabilities a disk helper keeps, and nothing more. Each helper is installed with
// "setcap <its capabilities>+p", holds them only in its permitted set and raises one into
// effect just for the system call that needs it:
//   quillaro-ata-helper:  CAP_DAC_READ_SEARCH to open a disk's node read-only (disk nodes
//                         belong to root:disk), CAP_SYS_RAWIO for the ATA pass-through itself;
//   quillaro-nvme-helper: CAP_DAC_READ_SEARCH to open /dev/nvmeN (root's alone), CAP_SYS_ADMIN
//                         for the NVMe admin commands, which the kernel allows no one else.

#include <cstdint>
#include <initializer_list>
#include <sys/capability.h>

namespace platform::ata {

class HelperPrivileges {
public:
    // Clears every other capability (effective, inheritable, ambient), keeps those of `kept`
    // the program was granted, and forbids gaining any more through exec.
    static HelperPrivileges Restrict(std::initializer_list<cap_value_t> kept);

    bool Holds(cap_value_t capability) const;

    // Puts one kept capability into effect for its lifetime; does nothing for one not kept.
    class Raised {
    public:
        Raised(const HelperPrivileges& privileges, cap_value_t capability);
        ~Raised();
        Raised(const Raised&) = delete;
        Raised& operator=(const Raised&) = delete;

    private:
        cap_value_t capability_;
        bool raised_ = false;
    };

private:
    std::uint64_t held_ = 0; // bit N: capability N is kept
};

} // namespace platform::ata
