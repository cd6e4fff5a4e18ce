// The periodic check driven tick by tick: when it falls due, what it reads, and the warning.

#include "MonitoringFixture.h"

namespace {

class PeriodicCheckTest : public MonitoringTest {
protected:
    // Started on Primary Master with this interval and warnings on; the start-up's reads are
    // forgotten.
    void StartWithInterval(const char* minutes)
    {
        // The five lines become the state file the fixture loads; the third-from-last to last
        // values stay fixed, so only the interval varies between tests.
        LoadWith(Lines({" 1 ", minutes, " 1 ", " 0 ", " 0 "}));
        // Clearing the reads leaves only those made by the periodic check for the tests to count.
        world.reads.clear();
    }
};

TEST_F(PeriodicCheckTest, OneMinuteReadsTheDriveOnEverySeventhTick)
{
    // With six ticks per minute of interval passing without a read, one minute reads on the 7th
    // tick and again seven ticks later.
    StartWithInterval(" 1 ");
    Tick(6);
    EXPECT_TRUE(world.reads.empty());
    Tick();
    EXPECT_EQ(world.reads, std::vector<DriveSlot>{0});
    Tick(6);
    EXPECT_EQ(world.reads.size(), 1u);
    Tick();
    EXPECT_EQ(world.reads.size(), 2u);
}

TEST_F(PeriodicCheckTest, ThirtyMinutesReadsOnThe181stTick)
{
    // Thirty minutes gives 30 × 6 = 180 quiet ticks, so the 181st reads.
    StartWithInterval(" 30 ");
    Tick(180);
    EXPECT_TRUE(world.reads.empty());
    Tick();
    EXPECT_EQ(world.reads.size(), 1u);
}

TEST_F(PeriodicCheckTest, WarnsOfEveryValueThatDroppedSinceTheLastSave)
{
    StartWithInterval(" 1 ");
    // The state file holds READ ERROR RATE=100 and SPIN UP TIME=97 from the start, so 99 and 90
    // are both drops.
    SetCurrentValue(0, 0, 99);
    SetCurrentValue(0, 1, 90);
    Tick(7);
    ASSERT_EQ(world.boxes.shown.size(), 1u);
    EXPECT_NE(world.boxes.shown[0].prompt.find("2 S.M.A.R.T. value(s) dropped:\r\n\r\n"
                                               "READ ERROR RATE\r\nSPIN UP TIME\r\n"),
              std::string::npos);
    // After warning, the file keeps the values just read as the new baseline.
    EXPECT_NE(StateFile().find("READ ERROR RATE=99\r\nSPIN UP TIME=90\r\n"), std::string::npos);

    // The baseline is now the last check: only a further drop warns again.
    Tick(7);
    EXPECT_EQ(world.boxes.shown.size(), 1u);
    // Only SPIN UP TIME falls, from 90 to 89; READ ERROR RATE stays at 99 and is not listed.
    SetCurrentValue(0, 1, 89);
    Tick(7);
    ASSERT_EQ(world.boxes.shown.size(), 2u);
    EXPECT_NE(world.boxes.shown[1].prompt.find("1 S.M.A.R.T. value(s) dropped:\r\n\r\n"
                                               "SPIN UP TIME\r\n"),
              std::string::npos);
}

TEST_F(PeriodicCheckTest, TicksWhileTheWarningIsOpenRunNoCheck)
{
    StartWithInterval(" 1 ");
    SetCurrentValue(0, 1, 90);
    // While the box is open, 100 ticks and a further drop to 80 bring no read and no second box.
    world.boxes.whileOpen = [this] {
        SetCurrentValue(0, 1, 80);
        Tick(100);
    };
    Tick(7);
    EXPECT_EQ(world.reads.size(), 1u);
    EXPECT_EQ(world.boxes.shown.size(), 1u);
    world.boxes.whileOpen = nullptr;

    // The count starts when the box has closed.
    Tick(6);
    EXPECT_EQ(world.reads.size(), 1u);
    Tick();
    EXPECT_EQ(world.reads.size(), 2u);
    // The second box comes from 80 falling below the 90 saved by the first check.
    EXPECT_EQ(world.boxes.shown.size(), 2u);
}

TEST_F(PeriodicCheckTest, ADeletedStateFileIsWrittenAgainWithoutACheck)
{
    StartWithInterval(" 1 ");
    SetCurrentValue(0, 1, 90);
    // With the state file gone, the due tick only writes it back from memory, holding the start-up
    // values 100 and 97 rather than the unread 90.
    world.files.Files.clear();
    Tick(7);
    EXPECT_TRUE(world.reads.empty());
    EXPECT_TRUE(world.boxes.shown.empty());
    EXPECT_EQ(StateFile(),
              Lines({" 1 ", " 1 ", " 1 ", " 0 ", " 2 ", "READ ERROR RATE=100", "SPIN UP TIME=97"}));
}

TEST_F(PeriodicCheckTest, WithWarningsOffADueCheckOnlyStartsTheCountAgain)
{
    StartWithInterval(" 1 ");
    form.Handle(Clicked(state.Check2));
    SetCurrentValue(0, 1, 90);
    Tick(7);
    EXPECT_TRUE(world.reads.empty());
    EXPECT_TRUE(world.boxes.shown.empty());

    form.Handle(Clicked(state.Check2));
    // The six quiet ticks show the count restarted at the skipped check rather than running on.
    Tick(6);
    EXPECT_TRUE(world.reads.empty());
    Tick();
    EXPECT_EQ(world.reads.size(), 1u);
}

TEST_F(PeriodicCheckTest, AFileNamingAnotherDriveIsNotCompared)
{
    StartWithInterval(" 1 ");
    // The first three characters name the drive, so " 3 " makes the file belong to another drive.
    StateFile().replace(0, 3, " 3 ");
    SetCurrentValue(0, 1, 90);
    Tick(7);
    EXPECT_TRUE(world.reads.empty());
    EXPECT_TRUE(world.boxes.shown.empty());
}

TEST_F(PeriodicCheckTest, MonitoringOffFreezesTheCount)
{
    StartWithInterval(" 1 ");
    Tick(3);
    // Slider1 at 0 stops monitoring; the three ticks already counted are kept, so 3 + 3 + 1 ticks
    // read.
    form.Handle(ValueChanged(state.Slider1, 0));
    Tick(1000);
    EXPECT_TRUE(world.reads.empty());
    form.Handle(ValueChanged(state.Slider1, 1));
    Tick(3);
    EXPECT_TRUE(world.reads.empty());
    Tick();
    EXPECT_EQ(world.reads.size(), 1u);
}

TEST_F(PeriodicCheckTest, AShorterIntervalChecksOnTheNextTick)
{
    StartWithInterval(" 30 ");
    Tick(20);
    // Twenty ticks already exceed the six a one-minute interval allows, so the next tick reads.
    form.Handle(ValueChanged(state.Slider1, 1));
    Tick();
    EXPECT_EQ(world.reads.size(), 1u);
}

TEST_F(PeriodicCheckTest, AnUnwritableFolderKeepsCheckingFromMemory)
{
    StartWithInterval(" 1 ");
    const std::string before = StateFile();
    world.files.Writable = false;
    SetCurrentValue(0, 1, 90);
    Tick(7);
    EXPECT_EQ(world.boxes.shown.size(), 1u);
    // The warning and the shown row still follow the read even though the file cannot be
    // rewritten.
    EXPECT_EQ(state.ShownRows[1].CurrentValue, 90);
    EXPECT_EQ(StateFile(), before);
}

} // namespace
