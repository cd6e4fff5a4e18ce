#pragma once
// Stopping the disk service so that its program file can go. The service control manager, and
// an installer that waits on it, take a service for stopped as soon as it says so, while its
// process may still be ending and holding the file: on a busy machine the removal then meets
// a file in use and leaves it behind. This waits for the process itself.

#include <windows.h>

#include <chrono>

namespace platform::windows {

// Stops the service `name` when it runs and waits, at most `bound`, until its process has
// ended. ERROR_SUCCESS also when the service was not running or is not installed; WAIT_TIMEOUT
// when the process still runs after `bound`; else why the service could not be stopped.
DWORD StopServiceAndAwaitItsEnd(const char* name, std::chrono::milliseconds bound);

} // namespace platform::windows
