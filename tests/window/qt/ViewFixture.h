#pragma once
// The main window's Qt view over a form with two drives, found by its widgets' design names.

#include "FakeMessageBoxes.h"
#include "Form1View.h"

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
    FakeMessageBoxes boxes;
    Form1 form{{.Boxes = boxes, .ReadDrive = [](DriveSlot slot) {
                    return slot == 1 ? Drive("WDC Western") : Drive("MAXTOR 6L080J4");
                }}};
    Form1View view{form, TwipsScale(96)};

    template <typename Widget = QWidget>
    Widget& Find(const char* name)
    {
        auto* widget = view.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }
};
