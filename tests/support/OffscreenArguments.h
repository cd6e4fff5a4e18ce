#pragma once
// The command line that starts a QApplication on Qt's offscreen platform, for tests that need
// no display whatever the environment holds: the program's name and "-platform offscreen".

namespace testsupport {

class OffscreenArguments {
public:
    explicit OffscreenArguments(char* program) : argv{program, platform_, offscreen_, nullptr} {}
    OffscreenArguments(const OffscreenArguments&) = delete;
    OffscreenArguments& operator=(const OffscreenArguments&) = delete;

    int argc = 3; // QApplication keeps a reference to it
    char* argv[4];

private:
    char platform_[10] = "-platform";
    char offscreen_[10] = "offscreen";
};

} // namespace testsupport
