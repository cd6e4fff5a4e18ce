// A writer killed in the middle of replacing a file leaves the previous file whole.

#include "ReplaceFile.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(ReplaceFile, AWriterKilledBeforeTheRenameLeavesThePreviousFileWhole)
{
    testsupport::ScratchFolder scratch;
    const fs::path file = scratch.path() / "quillaro.prom";
    const std::string previous = "previous_metric 1\n";
    ASSERT_EQ(platform::files::ReplaceFile(file, previous), 0);
    // Large enough that a writer replacing the file in place would be caught half-way.
    const std::string next(8 << 20, 'x');

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        platform::files::ReplaceFileIn(AT_FDCWD, file, next, [&] {
            const char byte = 1;
            (void)!::write(ready[1], &byte, 1);
            ::pause(); // killed here, the new content written but not renamed
        });
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);

    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(testsupport::ReadFile(file), previous);
    // What is left beside it is a hidden temporary file, which no reader of *.prom picks up.
    for (const auto& entry : fs::directory_iterator(scratch.path())) {
        if (entry.path() != file) {
            EXPECT_TRUE(entry.path().filename().string().starts_with(".quillaro.prom."))
                << entry.path();
        }
    }
}

} // namespace
