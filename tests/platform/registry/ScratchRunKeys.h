#pragma once
// The registry over two autostart folders in a scratch folder, in place of the system's and the
// user's.

#include "RunKey.h"
#include "ScratchFolder.h"

class ScratchRunKeys {
public:
    std::filesystem::path System() const { return root_.path() / "system-autostart"; }
    std::filesystem::path User() const { return root_.path() / "user-config" / "autostart"; }
    const std::filesystem::path& Root() const { return root_.path(); }

    platform::Registry& Registry() { return registry_; }

private:
    testsupport::ScratchFolder root_;
    platform::registry::RunKeyRegistry registry_{{System(), User()}};
};
