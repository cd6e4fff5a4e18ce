#include "ServiceStop.h"

#include "UniqueHandle.h"

#include <algorithm>
#include <memory>
#include <type_traits>

namespace platform::windows {

namespace {

struct ServiceHandleCloser {
    void operator()(SC_HANDLE handle) const { CloseServiceHandle(handle); }
};
using UniqueServiceHandle = std::unique_ptr<std::remove_pointer_t<SC_HANDLE>, ServiceHandleCloser>;

// How often a service that cannot take the stop yet (still starting) is asked again.
constexpr DWORD kAskAgainMs = 100;

} // namespace

DWORD StopServiceAndAwaitItsEnd(const char* name, std::chrono::milliseconds bound)
{
    const UniqueServiceHandle manager(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager)
        return GetLastError();
    const UniqueServiceHandle service(
        OpenServiceA(manager.get(), name, SERVICE_STOP | SERVICE_QUERY_STATUS));
    if (!service) {
        const DWORD error = GetLastError();
        return error == ERROR_SERVICE_DOES_NOT_EXIST ? ERROR_SUCCESS : error;
    }
    SERVICE_STATUS_PROCESS status{};
    DWORD needed = 0;
    if (!QueryServiceStatusEx(service.get(), SC_STATUS_PROCESS_INFO,
                              reinterpret_cast<BYTE*>(&status), sizeof status, &needed))
        return GetLastError();
    if (status.dwCurrentState == SERVICE_STOPPED || status.dwProcessId == 0)
        return ERROR_SUCCESS;
    // Opened before the stop: a stopped service no longer names its process.
    const UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, status.dwProcessId));
    if (!process)
        return GetLastError();

    const auto deadline = std::chrono::steady_clock::now() + bound;
    for (;;) {
        SERVICE_STATUS ignored{};
        if (ControlService(service.get(), SERVICE_CONTROL_STOP, &ignored))
            break;
        const DWORD error = GetLastError();
        if (error == ERROR_SERVICE_NOT_ACTIVE)
            break; // stopped meanwhile: its process may still be ending
        if (error != ERROR_SERVICE_CANNOT_ACCEPT_CTRL)
            return error;
        // Starting, or already stopping: asked again until its process has ended.
        if (WaitForSingleObject(process.get(), kAskAgainMs) == WAIT_OBJECT_0)
            return ERROR_SUCCESS;
        if (std::chrono::steady_clock::now() >= deadline)
            return WAIT_TIMEOUT;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    const DWORD wait = static_cast<DWORD>(std::max<long long>(left.count(), 0));
    return WaitForSingleObject(process.get(), wait) == WAIT_OBJECT_0 ? ERROR_SUCCESS : WAIT_TIMEOUT;
}

} // namespace platform::windows
