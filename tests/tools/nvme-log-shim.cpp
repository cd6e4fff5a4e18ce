// Preloaded into nvme-cli, this stands in for an NVMe controller's admin command: a Get Log Page
// for the Device Self-test log (page 06h) on any device is answered with the bytes of the file
// named by NVME_SELF_TEST_LOG, padded with zeros; every other ioctl goes to the C library's
// own. So nvme-cli prints a hand-made log as it would a drive's, from /dev/null.

#include <linux/ioctl.h>
#include <linux/nvme_ioctl.h>

#include <dlfcn.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::uint8_t kGetLogPage = 0x02;
constexpr std::uint32_t kSelfTestLogPage = 0x06;

bool AnswerSelfTestLog(nvme_admin_cmd& command)
{
    const char* file = std::getenv("NVME_SELF_TEST_LOG");
    std::FILE* log = file != nullptr ? std::fopen(file, "rb") : nullptr;
    if (log == nullptr)
        return false;
    void* data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(command.addr));
    std::memset(data, 0, command.data_len);
    std::fread(data, 1, command.data_len, log);
    std::fclose(log);
    command.result = 0;
    return true;
}

} // namespace

extern "C" int ioctl(int fd, unsigned long request, ...)
{
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    if (request == NVME_IOCTL_ADMIN_CMD) {
        auto& command = *static_cast<nvme_admin_cmd*>(argument);
        if (command.opcode == kGetLogPage && (command.cdw10 & 0xFF) == kSelfTestLogPage &&
            AnswerSelfTestLog(command))
            return 0;
        errno = ENOTTY;
        return -1;
    }
    using Ioctl = int (*)(int, unsigned long, ...);
    const auto next = reinterpret_cast<Ioctl>(dlsym(RTLD_NEXT, "ioctl"));
    return next(fd, request, argument);
}
