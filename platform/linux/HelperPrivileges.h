#pragma once
// The capabilities quillaro-ata-helper keeps, and nothing more. Installed with
// "setcap cap_sys_rawio,cap_dac_read_search+p", it holds them only in its permitted set and
// raises one into effect just for the system call that needs it:
//   CAP_DAC_READ_SEARCH to open a disk's node read-only (disk nodes belong to root:disk),
//   CAP_SYS_RAWIO for the ATA pass-through itself (the kernel refuses it to anyone else).

#include <sys/capability.h>

namespace platform::ata {

class HelperPrivileges {
public:
    // Clears every other capability (effective, inheritable, ambient), keeps the two above
    // where the program was granted them, and forbids gaining any more through exec.
    static HelperPrivileges Restrict();

    bool CanPassThrough() const { return rawIo_; }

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
    bool rawIo_ = false;
    bool dacReadSearch_ = false;

    bool Holds(cap_value_t capability) const;
};

} // namespace platform::ata
