#pragma once
// For tests of code that must not block: should it block after all, the test process is ended
// by SIGALRM after a generous while and the test fails, instead of hanging the whole run.

#include <unistd.h>

namespace testsupport {

class HangGuard {
public:
    explicit HangGuard(unsigned seconds = 30) { ::alarm(seconds); }
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

} // namespace testsupport
