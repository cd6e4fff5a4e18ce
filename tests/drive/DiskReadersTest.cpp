// The readers a caller holds over a disk back end: each read reaches the back end at its
// position, and the notes are the back end's as of its latest read, not of when they were bound.

#include "DiskReaders.h"
#include "PhysicalDrive.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

// No disk anywhere, as the NT family says it; each open leaves the notes the test set for it.
class NotedDisks final : public platform::DiskBackend {
public:
    platform::DriveReadNotes notesOfNextRead;
    std::string opened;

    BOOL GetVersionExA(OSVERSIONINFOA& info) override
    {
        info.dwPlatformId = VER_PLATFORM_WIN32_NT;
        return TRUE;
    }
    HANDLE CreateFileA(const char* path, DWORD, DWORD, DWORD) override
    {
        opened = path;
        notes_ = notesOfNextRead;
        return INVALID_HANDLE_VALUE;
    }
    BOOL DeviceIoControl(HANDLE, DWORD, const void*, DWORD, void*, DWORD, DWORD&) override
    {
        return FALSE;
    }
    BOOL CloseHandle(HANDLE) override { return FALSE; }
    platform::DriveReadNotes Notes() const override { return notes_; }

private:
    platform::DriveReadNotes notes_;
};

TEST(DiskReaders, ReadTheBackEndAndItsNotesAsOfTheLatestRead)
{
    NotedDisks disks;
    const DiskReaders readers = ReadersOver(disks);
    EXPECT_EQ(readers.PositionNote(2).AccessProblem, "");
    EXPECT_EQ(readers.PositionNote(2).DeviceNode, "");

    const auto node = [](std::string deviceNode) {
        platform::PositionNote note;
        note.DeviceNode = std::move(deviceNode);
        return note;
    };
    disks.notesOfNextRead.Positions = {node("/dev/sda"), {}, node("/dev/nvme0")};
    disks.notesOfNextRead.Positions[2].AccessProblem = "needs administrator rights";
    EXPECT_EQ(readers.ReadDrive(2), DriveReport{});
    EXPECT_EQ(disks.opened, platform::PhysicalDrivePath(2));
    EXPECT_EQ(readers.PositionNote(2).AccessProblem, "needs administrator rights");
    EXPECT_EQ(readers.PositionNote(2).DeviceNode, "/dev/nvme0");
    EXPECT_EQ(readers.PositionNote(0).DeviceNode, "/dev/sda");
    EXPECT_EQ(readers.PositionNote(3).DeviceNode, "");
}

} // namespace
