// quillaro-disk-service: the Windows service "quillaro-disk" that reads the disks for Quillaro
// when it runs without administrator rights. It runs as LocalSystem and listens on the named
// pipe \\.\pipe\quillaro-disk for requests of a position (0 to 3) and one of the requests of
// the table; it builds every driver call itself, and starts or aborts a self-test only for an
// elevated client (ClientGrant.h). Beside that it starts the drives' self-tests on the schedule
// an administrator sets in its Parameters, off unless set (SelfTestScheduler.h). Started by the
// service control manager only. `quillaro-disk-service --stop` stops it and returns once its
// process has ended, as its removal needs (installer/windows/Quillaro.wxs).

#include "DiskServicePipe.h"
#include "InstallationNames.h"
#include "PipeListener.h"
#include "ProgramEnvironment.h"
#include "SelfTestScheduler.h"
#include "ServiceConfiguration.h"
#include "ServiceStop.h"
#include "UniqueHandle.h"
#include "WindowsDiskBackend.h"
#include "sim/SimulatedDriver.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>

namespace {

using platform::windows::PipeListener;

// How long a stop waits for the clients' threads: those still in a driver call end with the
// process.
constexpr std::chrono::seconds kStopWait{3};

// How long --stop waits for the service's process to end: the clients' wait and then some.
constexpr std::chrono::seconds kEndWait{30};

// What the service control manager's callbacks reach: the one service this process runs.
struct RunningService {
    SERVICE_STATUS_HANDLE status = nullptr;
    std::optional<PipeListener> listener;
    platform::windows::UniqueHandle stopSchedule{CreateEventA(nullptr, TRUE, FALSE, nullptr)};
};
RunningService service;

void Report(DWORD state, DWORD exitCode = NO_ERROR)
{
    SERVICE_STATUS status{};
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status.dwCurrentState = state;
    status.dwControlsAccepted =
        state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_SHUTDOWN : 0;
    status.dwWin32ExitCode = exitCode;
    status.dwWaitHint = state == SERVICE_RUNNING || state == SERVICE_STOPPED ? 0 : 5000;
    SetServiceStatus(service.status, &status);
}

DWORD WINAPI Control(DWORD control, DWORD, void*, void*)
{
    if (control != SERVICE_CONTROL_STOP && control != SERVICE_CONTROL_SHUTDOWN)
        return control == SERVICE_CONTROL_INTERROGATE ? NO_ERROR : ERROR_CALL_NOT_IMPLEMENTED;
    Report(SERVICE_STOP_PENDING);
    SetEvent(service.stopSchedule.get());
    service.listener->Stop();
    return NO_ERROR;
}

// The disks a client's thread reads: the drive set an administrator configured, else the
// machine's own through the system's driver. Nothing when the drive set cannot be read. The
// scheduled self-tests' checks are given the same drive set.
std::optional<platform::windows::DiskMaker>
MachineDisks(const platform::windows::ServiceConfiguration& configuration)
{
    if (!configuration.DriveSet)
        return [] { return std::make_unique<platform::WindowsDiskBackend>(); };
    SetEnvironmentVariableA(platform::kDriveSetVariable, configuration.DriveSet->c_str());
    try {
        return [drives = platform::sim::LoadDriveSet(*configuration.DriveSet)] {
            return std::make_unique<platform::sim::SimulatedDriver>(
                drives, platform::sim::SimulatedDriver::Log::Discard);
        };
    } catch (const platform::sim::LoadError&) {
        return std::nullopt;
    }
}

void WINAPI ServiceMain(DWORD, char**)
{
    service.status = RegisterServiceCtrlHandlerExA(installation::DiskServiceName, Control, nullptr);
    if (service.status == nullptr)
        return;
    Report(SERVICE_START_PENDING);
    if (!service.stopSchedule) {
        Report(SERVICE_STOPPED, ERROR_NOT_ENOUGH_MEMORY);
        return;
    }
    const std::string key = platform::windows::ServiceKey(installation::DiskServiceName);
    const auto disks = MachineDisks(platform::windows::ReadServiceConfiguration(key));
    if (!disks) {
        Report(SERVICE_STOPPED, ERROR_BAD_CONFIGURATION);
        return;
    }
    service.listener.emplace(platform::windows::kDiskServicePipe, *disks);
    platform::windows::SelfTestScheduler scheduler(
        key, platform::windows::RunCheckProgram(platform::windows::CheckProgramBesideService(),
                                                service.stopSchedule.get()));
    std::thread schedule([&scheduler] { scheduler.Run(service.stopSchedule.get()); });
    Report(SERVICE_RUNNING);
    const DWORD error = service.listener->Run();
    SetEvent(service.stopSchedule.get()); // also when the pipe failed
    schedule.join();
    service.listener->AwaitClients(kStopWait);
    Report(SERVICE_STOPPED, error);
}

// --stop: the service stopped and its process ended, else why not.
int StopTheService()
{
    const DWORD error =
        platform::windows::StopServiceAndAwaitItsEnd(installation::DiskServiceName, kEndWait);
    if (error == ERROR_SUCCESS)
        return 0;
    std::fprintf(stderr, "quillaro-disk-service: the service did not stop (error %lu)\n",
                 static_cast<unsigned long>(error));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--stop")
        return StopTheService();
    char name[sizeof installation::DiskServiceName];
    std::copy(std::begin(installation::DiskServiceName), std::end(installation::DiskServiceName),
              name);
    const SERVICE_TABLE_ENTRYA services[] = {{name, ServiceMain}, {nullptr, nullptr}};
    if (StartServiceCtrlDispatcherA(services) != 0)
        return 0;
    if (GetLastError() == ERROR_FAILED_SERVICE_CONTROLLER_CONNECT)
        std::fputs("quillaro-disk-service: the Windows service quillaro-disk, started by the "
                   "service control manager only; --stop stops it\n",
                   stderr);
    return 1;
}
