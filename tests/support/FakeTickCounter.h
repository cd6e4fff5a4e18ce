#pragma once
// A tick count the test sets.

#include "TickCount.h"

namespace testsupport {

class FakeTickCounter final : public platform::TickCounter {
public:
    ULONGLONG Now = 0;

    ULONGLONG GetTickCount64() override { return Now; }
};

} // namespace testsupport
