#pragma once

#include "sorting/steplesson.h"

#include <QString>

class TStepGrid;

// What assistive technology meets in the step window's row: a table of one
// row, as the main window's row is heard, whose cells are named by their
// place and described by their value, followed by the gaps of the sorted
// part, each named by its neighbours ("перед 2", "между 2 и 5", "после 8").
// Qt 6.4 has no announcement, so the question of the step and the verdict
// on the last answer are the description of the highlighted choice, which
// is the focused child while the grid has the focus.

// Lets Qt build the row's interface for every TStepGrid; installing it
// again changes nothing.
void InstallStepGridAccessibility();

// The child a choice of the lesson is: a cell by its slot, a gap after the
// cells.
int StepGridChildOf(const TStepLesson &lesson, qint32 choice);

// A gap of the sorted part by its neighbours.
QString GapName(const TStepLesson &lesson, qint32 gap);

// The grid shows another lesson: the children made for the one before go.
void ForgetStepGridChildren(TStepGrid *grid);
