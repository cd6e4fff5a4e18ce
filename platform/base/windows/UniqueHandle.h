#pragma once
// A handle of kernel32 that is closed when it goes out of scope.

#include <windows.h>

#include <memory>
#include <type_traits>

namespace platform::windows {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

} // namespace platform::windows
