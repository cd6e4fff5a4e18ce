#pragma once
// The health bar of the " S.M.A.R.T. Status " frame: the drive's grade as one lit bar of
// Shape1 and its name in Label39.

#include "Form1State.h"
#include "HealthRating.h"

// Grades rows 1 to RowsShown of the shown rows and shows the grade: its bar gets the grade's
// colour and border width 2, the other three bars return to neutral, Label39 names it.
void ShowDriveHealth(Form1State& form);

// The bar's look when no grade is shown.
void ClearDriveHealth(Form1State& form);
