// quillaro-vm-helper-caps POSITION: opens the drive at POSITION, which starts its helper, has
// it read the drive's identify and attribute sectors, and after each prints what the kernel
// says of the helper's privileges while it waits for the next request. Exits non-zero when a
// read fails or no single helper can be found.

#include "ChildStatus.h"
#include "Win32Disk.h"
#include "mSMARTDef.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Request {
    const char* name;
    IDEREGS registers;
};

constexpr Request kRequests[] = {
    {"identify", {0, 1, 1, 0, 0, DRIVE_HEAD_MASTER, ID_CMD, 0}},
    {"values", {READ_ATTRIBUTES, 1, 1, SMART_CYL_LOW, SMART_CYL_HI, DRIVE_HEAD_MASTER, SMART_CMD, 0}},
};

bool Read(HANDLE device, const IDEREGS& registers)
{
    SENDCMDINPARAMS in{};
    in.cBufferSize = IDENTIFY_BUFFER_SIZE;
    in.irDriveRegs = registers;
    std::array<BYTE, SENDCMDOUT_DATA_LENGTH> out{};
    DWORD returned = 0;
    return DeviceIoControl(device, SMART_RCV_DRIVE_DATA, &in, SENDCMDIN_LENGTH, out.data(),
                           static_cast<DWORD>(out.size()), &returned, nullptr) != 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: quillaro-vm-helper-caps POSITION\n", stderr);
        return 2;
    }
    const std::string path = std::string("\\\\.\\PhysicalDrive") + argv[1];
    const HANDLE device = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                      0, 0);
    if (device == INVALID_HANDLE_VALUE) {
        std::puts("cannot open the drive");
        return 1;
    }
    bool done = true;
    for (const Request& request : kRequests) {
        const bool read = Read(device, request.registers);
        done = done && read;
        const auto helpers = testsupport::ChildrenNamed("quillaro-ata-helper");
        std::printf("after %s (%s): %s\n", request.name, read ? "read" : "failed",
                    helpers.size() == 1 ? testsupport::PrivilegeFields(helpers[0]).c_str()
                                        : "no single helper");
    }
    CloseHandle(device);
    return done ? 0 : 1;
}
