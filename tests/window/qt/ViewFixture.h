#pragma once
// The main window's Qt view over a form in a world of fakes with four drives, Primary Slave a
// Western Digital and the others Maxtors; widgets found by their design names.

#include "FakeWorld.h"
#include "Form1View.h"

#include <QTabBar>

#include <gtest/gtest.h>

inline DriveReport Drive(const char* model)
{
    DriveReport report;
    report.Kind = DriveKind::IdeDrive;
    report.Model = model;
    report.AttributeCount = 1;
    report.Attributes = {{4, "START STOP COUNT", 1, 20, 1, 0}};
    return report;
}

class ViewFixture : public testing::Test {
protected:
    ViewFixture()
    {
        world.drives = {Drive("MAXTOR 6L080J4"), Drive("WDC Western"), Drive("MAXTOR 6L080J4"),
                        Drive("MAXTOR 6L080J4")};
    }

    FakeWorld world;
    FakeMessageBoxes& boxes = world.boxes;
    Form1 form{world.Services()};
    Form1View view{form, TwipsScale(96)};

    // Makes a tab page current, as a click on its tab does. A page's controls take their look
    // from the first time their page is current.
    void OpenTab(int page) { Find<QTabBar>("").setCurrentIndex(page); }

    template <typename Widget = QWidget>
    Widget& Find(const char* name)
    {
        auto* widget = view.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }
};
